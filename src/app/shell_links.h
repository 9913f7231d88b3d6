// The web-site and e-mail links of the game. The addresses are settings of the build
// (KELVARA_WEB_SITE, KELVARA_CONTACT_EMAIL), so a deployment points them at its own.
#pragma once

#include <string>

namespace app {

// The maker's web site and contact e-mail address, as built.
const std::string& WebSiteAddress();
const std::string& ContactEmail();

// Opens the address in the user's browser; only web and mail addresses are handed
// on. Nothing is reported when it cannot be opened.
void OpenWebPage(const std::string& url);
// Opens a new mail to the contact address in the user's mail program.
void OpenMailLink();

}  // namespace app

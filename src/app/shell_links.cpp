/*
 * Builds each address string from its macro on first use, and sends web and mail links through the
 * same shell call.
 */
#include "app/shell_links.h"

#include "platform/shell.h"

#ifndef KELVARA_WEB_SITE
#error "KELVARA_WEB_SITE is set by the build"
#endif
#ifndef KELVARA_CONTACT_EMAIL
#error "KELVARA_CONTACT_EMAIL is set by the build"
#endif

namespace app {

const std::string& WebSiteAddress() {
    static const std::string address = KELVARA_WEB_SITE;
    return address;
}

const std::string& ContactEmail() {
    static const std::string address = KELVARA_CONTACT_EMAIL;
    return address;
}

void OpenWebPage(const std::string& url) { platform::ShellOpen(url); }

// The scheme is added here, so the build setting must hold the bare address.
void OpenMailLink() { platform::ShellOpen("mailto:" + ContactEmail()); }

}  // namespace app

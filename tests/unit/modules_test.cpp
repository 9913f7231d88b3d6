// The parts of the program kept in libraries beside it, loaded at their first use.
#include "platform/modules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Modules, EachPartIsFoundBesideTheProgramWithItsFunction) {
    const struct {
        const char* module;
        const char* function;
    } parts[] = {{"http", "kelvara_http_get"}, {"print", "kelvara_print_document"}};
    for (const auto& p : parts) {
        std::string why;
        EXPECT_NE(platform::moduleFunction(p.module, p.function, &why), nullptr)
            << p.module << ": " << why;
        // Loaded once: the second look-up finds the same function.
        EXPECT_EQ(platform::moduleFunction(p.module, p.function),
                  platform::moduleFunction(p.module, p.function));
    }
}

TEST(Modules, AMissingPartOrFunctionIsNullWithTheReason) {
    std::string why;
    EXPECT_EQ(platform::moduleFunction("no-such-part", "f", &why), nullptr);
    EXPECT_NE(why.find("no-such-part"), std::string::npos) << why;
    why.clear();
    EXPECT_EQ(platform::moduleFunction("http", "no_such_function", &why), nullptr);
    EXPECT_FALSE(why.empty());
    // A part that was missing is looked for again the next time.
    EXPECT_EQ(platform::moduleFunction("no-such-part", "f"), nullptr);
}

}  // namespace

// The log as the designer reads it: fields separated by commas or line
// ends, quoted fields keeping their commas; the status is the last field
// from its 27th character on.

#include <gtest/gtest.h>

#include "helpers.h"
#include "morva.h"

namespace {

std::vector<std::string> readFields(const std::string& log) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < log.size()) {
        while (i < log.size() && log[i] == ' ') ++i;
        std::string f;
        if (i < log.size() && log[i] == '"') {
            std::size_t close = log.find('"', i + 1);
            if (close == std::string::npos) close = log.size();
            f = log.substr(i + 1, close - i - 1);
            i = close + 1;
            while (i < log.size() && log[i] != ',' && log[i] != '\r' && log[i] != '\n') ++i;
        } else {
            while (i < log.size() && log[i] != ',' && log[i] != '\r' && log[i] != '\n') f += log[i++];
            while (!f.empty() && f.back() == ' ') f.pop_back();
        }
        if (i < log.size() && log[i] == ',') ++i;
        else {
            if (i < log.size() && log[i] == '\r') ++i;
            if (i < log.size() && log[i] == '\n') ++i;
        }
        fields.push_back(f);
    }
    return fields;
}

std::string statusOf(const std::string& log) {
    auto f = readFields(log);
    if (f.empty()) return "<no field>";
    return f.back().size() > 26 ? f.back().substr(26) : "";
}

TEST(MorvaLog, CleanBuildIsOneStatusLineReadingOk) {
    const std::string log = morva::formatLog({}, true);
    EXPECT_EQ(log, "Morva compilation status: OK\r\n");
    EXPECT_EQ(statusOf(log), "OK");
}

TEST(MorvaLog, EveryDiagnosticIsOneLineAndTheStatusStaysTheLastField) {
    const std::vector<morva::Diagnostic> diags = {
        {morva::Severity::Warning, "demo.mrv", 4, "Macro: file \"a,b.api\" not found"},
        {morva::Severity::Error, "demo.mrv", 12, "Vor: wrong number of arguments (9 given, at least 10 expected)"},
        {morva::Severity::Error, "", 0, "cannot write the BGL file"},
    };
    const std::string failed = morva::formatLog(diags, false);
    EXPECT_EQ(failed.find('"'), std::string::npos) << "a quote would join lines into one field";
    EXPECT_NE(failed.find("demo.mrv(4): warning: Macro: file 'a,b.api' not found\r\n"), std::string::npos);
    EXPECT_NE(failed.find("demo.mrv(12): error: Vor: wrong number"), std::string::npos);
    EXPECT_NE(failed.find("\r\nerror: cannot write the BGL file\r\n"), std::string::npos);
    EXPECT_EQ(statusOf(failed), "FAILED - 2 error(s) and 1 warning(s)");

    // Warnings alone leave the status OK.
    const std::string warned = morva::formatLog({diags[0]}, true);
    EXPECT_EQ(statusOf(warned), "OK");
}

TEST(MorvaLog, StatusPrefixIsExactly26Characters) {
    EXPECT_EQ(morva::kStatusPrefix.size(), 26u);
    // A status line cut short reads as an empty status, not as OK.
    EXPECT_EQ(statusOf("Morva compilation\r\n"), "");
}

}  // namespace

#pragma once
// The linker's console: every step and error is one line of text.

#include <cstdio>
#include <string>
#include <string_view>

namespace zelkor {

class Console {
public:
    virtual ~Console() = default;
    virtual void write(std::string_view text) = 0;
    // printf-style formatting of one message.
    void say(const char* format, ...)
#if defined(__GNUC__) || defined(__clang__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
};

class StdoutConsole : public Console {
public:
    void write(std::string_view text) override;
};

// Keeps everything printed, for callers that look at the text afterwards.
class StringConsole : public Console {
public:
    std::string text;
    void write(std::string_view t) override { text.append(t); }
};

}  // namespace zelkor

#pragma once
// Pieces shared by the linker's fuzz targets: a console that forgets what
// it is told, and storage whose output keeps only its size, so that an
// input whose lists point at each other many times costs time, not memory.

#include <cstdint>
#include <memory>

#include "console.h"
#include "storage.h"

namespace zelkorfuzz {

class NullConsole : public zelkor::Console {
public:
    void write(std::string_view) override {}
};

class SizeOnlyOutput : public zelkor::Output {
public:
    void write(const void*, std::size_t count) override { size_ += count; }
    void patch(std::uint64_t pos, const void*, std::size_t count) override
    {
        if (pos > size_ || count > size_ - pos) __builtin_trap();  // patches only what was written
    }
    void dropLast() override
    {
        if (size_ == 0) __builtin_trap();
        --size_;
    }
    std::uint64_t size() const override { return size_; }
    bool commit() override { return true; }
    void discard() override {}

private:
    std::uint64_t size_ = 0;
};

class FuzzStorage : public zelkor::MemoryStorage {
public:
    std::unique_ptr<zelkor::Output> createOutput(const std::string& path) override
    {
        if (path.empty()) return nullptr;
        return std::make_unique<SizeOnlyOutput>();
    }
};

}  // namespace zelkorfuzz

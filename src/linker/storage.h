#pragma once
// Where the linker's bytes come from and go to. The program works on files;
// tests and fuzzing hand it bytes held in memory through the same interface.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelkor {

using Bytes = std::vector<std::uint8_t>;

// A readable input of known size. read() fills `count` bytes from `pos` and
// fails, reading nothing, when they do not all lie inside the input.
// view() shows them in place instead, without a copy: the pointer stays
// valid until the next call on the input. It is null when the bytes do not
// all lie inside the input, cannot be read, or are more than the input
// shows at once (read() takes any count).
class Input {
public:
    virtual ~Input() = default;
    virtual std::uint64_t size() const = 0;
    virtual bool read(std::uint64_t pos, void* dst, std::size_t count) = 0;
    virtual const std::uint8_t* view(std::uint64_t pos, std::size_t count) = 0;
    // How many bytes from `pos` the next view() shows from what it shows
    // now, without reading: the bytes shown since are still in place while
    // this covers what is asked next.
    virtual std::size_t shown(std::uint64_t pos) const = 0;
};

// The output is written front to back; earlier bytes can be patched once
// their value is known, and the last byte can be taken back so that a list
// continues over its end marker.
class Output {
public:
    virtual ~Output() = default;
    virtual void write(const void* src, std::size_t count) = 0;
    virtual void patch(std::uint64_t pos, const void* src, std::size_t count) = 0;
    virtual void dropLast() = 0;
    virtual std::uint64_t size() const = 0;
    // Makes the written bytes the file's content. False when that failed;
    // the previous file is then left as it was.
    virtual bool commit() = 0;
    // Throws the written bytes away, keeping the previous file.
    virtual void discard() = 0;
};

// A file read once from front to back, in pieces (the control file).
class Stream {
public:
    virtual ~Stream() = default;
    // Fills up to `count` bytes; 0 at the end of the file or on a failure.
    virtual std::size_t read(char* dst, std::size_t count) = 0;
    virtual bool failed() const = 0;
};

class Storage {
public:
    virtual ~Storage() = default;
    virtual std::unique_ptr<Input> openInput(const std::string& path) = 0;
    virtual std::unique_ptr<Output> createOutput(const std::string& path) = 0;
    virtual std::unique_ptr<Stream> openStream(const std::string& path) = 0;
    // True when both names lead to one file.
    virtual bool sameFile(const std::string& a, const std::string& b) = 0;
};

// Files on disk. The output goes to a temporary file beside its target and
// is renamed over it only when the run has written it completely.
class DiskStorage : public Storage {
public:
    std::unique_ptr<Input> openInput(const std::string& path) override;
    std::unique_ptr<Output> createOutput(const std::string& path) override;
    std::unique_ptr<Stream> openStream(const std::string& path) override;
    bool sameFile(const std::string& a, const std::string& b) override;
};

// Files held in memory, by name; committed outputs land in `files`.
class MemoryStorage : public Storage {
public:
    std::map<std::string, Bytes> files;
    std::unique_ptr<Input> openInput(const std::string& path) override;
    std::unique_ptr<Output> createOutput(const std::string& path) override;
    std::unique_ptr<Stream> openStream(const std::string& path) override;
    bool sameFile(const std::string& a, const std::string& b) override { return a == b; }
};

}  // namespace zelkor

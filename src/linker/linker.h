#pragma once
// The merging engine: files are named one by one (the output first), then
// link() writes the output's header and text area, the VOR/ILS section
// rebuilt around one frequency table, and every other supported section
// with one common index over the data of all inputs.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bgl_layout.h"
#include "console.h"
#include "storage.h"

namespace zelkor {

inline constexpr const char* kTextBanner = " Scenery Linker   vers. 2.11   \n";
// The marker's signature: "ZELKOR2.11" with every byte shifted left by one
// bit, the low 8 bits kept.
inline constexpr std::uint8_t kSignature[10] = {0xB4, 0x8A, 0x98, 0x96, 0x9E, 0xA4, 0x64, 0x5C, 0x62, 0x62};

struct Options {
    std::uint32_t flags = 3;        // -A
    std::string customText;         // -C
    bool chainMenu = false;         // -E
    std::uint32_t mask = 0xFFFFFF;  // -M
    bool mergeEqual = false;        // -O
    std::uint8_t rangeLimit5 = 0;   // -R5
    std::uint8_t rangeLimit8 = 0;   // -R8
    std::uint8_t rangeLimit11 = 0;  // -RB
    int sortMode = 0;               // -S, -S-, -S+
    std::optional<std::uint16_t> formatWord;  // -T

    static constexpr std::uint32_t kCopyText = 0x0001;
    static constexpr std::uint32_t kCustomText = 0x0002;
    static constexpr std::uint32_t kNoMarker = 0x4000;
    static constexpr std::uint32_t kNoBanner = 0x8000;
};

class Linker {
public:
    enum class Result { Ok, Fatal };

    Linker(Storage& storage, Console& console);
    ~Linker();

    Options& options() { return options_; }

    // Reserves the entry table, the working buffer and the file list up
    // front; returns the message for the one that could not be had, or null.
    const char* reserve();

    // The first name creates the output, every later one adds an input.
    // The output may be neither an input nor the control file: the run
    // would replace a file that it reads.
    Result addFile(const std::string& path);
    void setControlFile(const std::string& path) { controlPath_ = path; }
    bool hasOutput() const { return output_ != nullptr; }
    const std::string& outputPath() const { return outputPath_; }
    std::size_t inputCount() const;

    // The whole merge, ending with the header rewrite.
    Result link();
    // Makes the output file final; false when it could not be written.
    bool finish();

    bool errorFlag() const { return error_; }
    void flagError() { error_ = true; }
    std::size_t maxEntryCount() const { return maxEntries_; }

private:
    struct InputFile;
    struct Entry;
    struct Fatal {};

    Input& use(std::size_t k);
    bool readIn(std::size_t k, std::uint64_t pos, void* dst, std::size_t count);

    void readFirstInputText();
    void mergeHeader();
    void writeHeaderAndText();
    void sectionStarting();

    void linkVor();
    void linkSection(int s);

    bool addEntry(const Entry& e);
    void collectFixed(std::size_t k, int s, std::uint64_t base, std::uint64_t listPos, std::uint8_t code,
                      std::size_t size);
    void collectMenu(std::size_t k, int s, std::uint64_t start);
    void collectPlain(std::size_t k, int s, std::uint64_t start);
    void markMerged();
    void sortEntries();

    int copyStationList(const Entry& e, std::uint64_t sectionStart);
    void copyData(int s, const Entry& e);
    bool copyRun(const Entry& e, int s, std::uint64_t from, std::uint64_t to);
    void writeIndexedSection(int s, std::uint64_t start, std::size_t entrySize);
    void writeMergedSection(int s, std::uint64_t start);
    int writeMergedEntries(std::uint64_t start, const std::function<int(Entry&)>& copy);
    void writeMenuSection(int s, std::uint64_t start);
    void writePlainSection();

    void indexError(std::size_t k, int s);
    void dataError(std::size_t k, int s);
    void freqError(std::size_t k);

    Storage& storage_;
    Console& console_;
    Options options_;
    bool error_ = false;

    std::string outputPath_;
    std::string controlPath_;
    std::unique_ptr<Output> output_;
    std::vector<InputFile> inputs_;
    std::vector<Entry> entries_;
    std::size_t requested_ = 0;
    std::size_t maxEntries_ = 0;

    // Input 1's text area and marker.
    std::string headerText_;
    bool headerTextValid_ = true;
    bool trailerFound_ = false;
    Bytes trailer_;

    // Output header values.
    std::uint8_t header_[kHeaderSize] = {};
    bool anyVor_ = false;
    std::uint16_t check_ = 0;
    int sectionsStarted_ = 0;
    Bytes scratch_;
};

}  // namespace zelkor

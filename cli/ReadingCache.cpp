#include "ReadingCache.h"

#include "InputFile.h"
#include "PackedData.h"
#include "SitePart.h"

#include <charconv>
#include <exception>
#include <string_view>

namespace kestrin::cli {

namespace {

// The first line of every entry; the number goes up when the layout changes.
constexpr std::string_view kMagic = "kestrin cross-reference reading 1\n";

// FNV-1a: enough to tell a changed file from the same one, which is all
// that is asked (a reading is never trusted on a name alone).
class Fnv {
public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001b3ULL;
        }
    }
    void AddField(std::string_view text) {
        Add(text);
        Add(std::string_view("\0", 1));
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

std::string Hex(std::uint64_t value) {
    std::string hex(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) hex[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 0xF];
    return hex;
}

// Reads "<number>\n" or "<hex>\n" from the front of text; false when it is not one.
bool TakeLine(std::string_view& text, std::string_view& line) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return true;
}

bool TakeNumber(std::string_view& text, std::uint64_t& value, int base) {
    std::string_view line;
    if (!TakeLine(text, line) || line.empty()) return false;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value, base);
    return error == std::errc() && end == line.data() + line.size();
}

}  // namespace

ReadingCache::ReadingCache(std::string site, std::string context)
    : site_(std::move(site)), context_(std::move(context)) {}

std::string ReadingCache::EntryName(const std::string& source) {
    Fnv hash;
    hash.Add(source);
    return std::string(kReadingsFolder) + "/" + Hex(hash.Value()) + ".kxr";
}

std::string ReadingCache::ProgramIdentity() {
    try {
        Fnv hash;
        hash.Add(InputFile("/proc/self/exe").ReadAll());
        return Hex(hash.Value());
    } catch (const std::exception&) {
        return {};  // unknown: no reading is kept or taken
    }
}

std::uint64_t ReadingCache::Key(const std::vector<std::string>& arguments) const {
    Fnv hash;
    hash.AddField(context_);
    for (const std::string& argument : arguments) hash.AddField(argument);
    return hash.Value();
}

std::optional<std::uint64_t> ReadingCache::HashOf(const std::string& path) {
    {
        const std::lock_guard lock(mutex_);
        const auto found = hashes_.find(path);
        if (found != hashes_.end()) return found->second;
    }
    std::optional<std::uint64_t> value;
    try {
        Fnv hash;
        hash.Add(InputFile(path).ReadAll());
        value = hash.Value();
    } catch (const std::exception&) {
        // Gone or unreadable: whatever read it must be read again.
    }
    const std::lock_guard lock(mutex_);
    return hashes_.emplace(path, value).first->second;
}

// An entry: the magic line, the key of the context and arguments, clang's
// warning (its length, then it), the hash of each input in the reading's
// order (their count, then one a line), then the reading as a part holds it.
std::string ReadingCache::Entry(const UnitResult& unit, const std::string& warning,
                                const std::vector<std::string>& arguments) {
    if (context_.empty()) return {};
    std::string out(kMagic);
    out += Hex(Key(arguments)) + "\n" + std::to_string(warning.size()) + "\n" + warning;
    const std::vector<std::string>& inputs = unit.references.inputs;
    out += std::to_string(inputs.size()) + "\n";
    for (const std::string& input : inputs) {
        const std::optional<std::uint64_t> hash = HashOf(input);
        if (!hash) return {};  // an input already gone: nothing to keep
        out += Hex(*hash) + "\n";
    }
    // Deflated: a reading repeats its paths and names, a tenth or so of its bytes.
    return out + Deflated(EncodeUnitResult(unit));
}

std::optional<KeptReading> ReadingCache::Find(const std::string& source, const std::vector<std::string>& arguments) {
    if (context_.empty()) return std::nullopt;
    std::string bytes;
    try {
        bytes = InputFile(site_ + "/" + EntryName(source)).ReadAll();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::string_view rest = bytes;
    std::uint64_t key = 0;
    std::uint64_t warningSize = 0;
    std::uint64_t count = 0;
    if (!rest.starts_with(kMagic)) return std::nullopt;
    rest.remove_prefix(kMagic.size());
    if (!TakeNumber(rest, key, 16) || key != Key(arguments) || !TakeNumber(rest, warningSize, 10) ||
        warningSize > rest.size())
        return std::nullopt;
    KeptReading kept;
    kept.warning = std::string(rest.substr(0, warningSize));
    rest.remove_prefix(warningSize);
    if (!TakeNumber(rest, count, 10) || count > rest.size() / 17) return std::nullopt;
    std::vector<std::uint64_t> hashes(count);
    for (std::uint64_t& hash : hashes)
        if (!TakeNumber(rest, hash, 16)) return std::nullopt;
    try {
        kept.unit = DecodeUnitResult(Inflated(rest), EntryName(source));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const std::vector<std::string>& inputs = kept.unit.references.inputs;
    if (kept.unit.path != source || inputs.size() != hashes.size()) return std::nullopt;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (HashOf(inputs[i]) != hashes[i]) return std::nullopt;
    return kept;
}

}  // namespace kestrin::cli

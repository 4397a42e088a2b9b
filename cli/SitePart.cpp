/*
 * Turns the readings of one shard into bytes and back, and maps sources and file names to shards.
 * EncodePart writes the run's settings, its sources and then the units, each built from the
 * smaller encoders; DecodePart reads the same fields in the same order. The bytes carry no field
 * names, so each Encode and Decode pair must change together, and the number in kMagic with them.
 * Decoding checks kinds and indexes as it reads, so that later code can use them to look things
 * up.
 */
#include "SitePart.h"

#include "ByteCoding.h"

#include <charconv>
#include <stdexcept>

namespace kestrin::cli {

// Field order and widths are the layout that DecodeMeanings expects; a field added in one of them
// alone would shift all that is read after it.
void EncodeMeanings(Encoder& out, const semantic::SourceMeanings& meanings) {
    out.List(meanings.names, [&](const semantic::NamedRange& name) {
        out.U32(name.offset);
        out.U32(name.length);
        out.U8(static_cast<std::uint8_t>(name.kind));
    });
    out.List(meanings.inactive, [&](const semantic::ByteRange& range) {
        out.U32(range.begin);
        out.U32(range.end);
    });
    out.U64(meanings.identifiers);
    out.U64(meanings.unresolved);
    out.List(meanings.errors, [&](const std::string& error) { out.Text(error); });
    out.U64(meanings.errorCount);
}

// The check comes before the cast, so that a byte outside the enumeration does not become a
// NameKind. kNameKindCount itself is already refused.
semantic::NameKind DecodeKind(Decoder& in) {
    const std::uint8_t kind = in.U8();
    if (kind >= semantic::kNameKindCount) in.Fail("a name of an unknown kind");
    return static_cast<semantic::NameKind>(kind);
}

semantic::SourceMeanings DecodeMeanings(Decoder& in) {
    semantic::SourceMeanings meanings;
    meanings.names = in.List<semantic::NamedRange>([&] {
        // Read into named values first, which fixes the order of the reads; as arguments of an
        // ordinary call they could be evaluated in any order.
        const std::uint32_t offset = in.U32();
        const std::uint32_t length = in.U32();
        return semantic::NamedRange{offset, length, DecodeKind(in)};
    });
    meanings.inactive = in.List<semantic::ByteRange>([&] {
        const std::uint32_t begin = in.U32();
        // Inside braces the values are evaluated from left to right, so this read surely comes
        // after that of begin.
        return semantic::ByteRange{begin, in.U32()};
    });
    meanings.identifiers = in.U64();
    meanings.unresolved = in.U64();
    meanings.errors = in.List<std::string>([&] { return in.Text(); });
    meanings.errorCount = in.U64();
    return meanings;
}

// Offsets take 64 bits here, while those of the meanings take 32, so the two kinds of range cannot
// share a decoder.
void EncodeOverlay(Encoder& out, const KindOverlay& overlay) {
    out.List(overlay, [&](const KindRange& range) {
        out.U64(range.begin);
        out.U64(range.end);
        out.U8(range.kind);
    });
}

KindOverlay DecodeOverlay(Decoder& in) {
    return in.List<KindRange>([&] {
        const std::uint64_t begin = in.U64();
        const std::uint64_t end = in.U64();
        const std::uint8_t kind = in.U8();
        // Kinds count from 0, so kKindCount is the first value refused.
        if (kind >= kKindCount) in.Fail("a range of an unknown kind");
        return KindRange{begin, end, static_cast<TokenKind>(kind)};
    });
}

void EncodeFileReferences(Encoder& out, const semantic::FileReferences& file) {
    out.Text(file.path);
    EncodeMeanings(out, file.meanings);
    out.List(file.references, [&](const semantic::Reference& reference) {
        out.U32(reference.offset);
        out.U32(reference.length);
        out.U32(reference.symbol);
        out.U8(reference.declares ? 1 : 0);
    });
    out.List(file.includes, [&](const semantic::Inclusion& inclusion) {
        out.U32(inclusion.offset);
        out.U32(inclusion.length);
        out.Text(inclusion.file);
    });
}

// symbols must be the size of the table that the references point into, which means the table has
// to be known before this is called. With 3 symbols, the numbers 0 to 2 pass and 3 fails.
semantic::FileReferences DecodeFileReferences(Decoder& in, std::size_t symbols) {
    semantic::FileReferences file;
    file.path = in.Text();
    file.meanings = DecodeMeanings(in);
    file.references = in.List<semantic::Reference>([&] {
        // The first U32 is the offset; the zeros only hold places until the next reads fill them,
        // one statement each, in the order they were written.
        semantic::Reference reference{in.U32(), 0, 0, false};
        reference.length = in.U32();
        reference.symbol = in.U32();
        reference.declares = in.U8() != 0;
        if (reference.symbol >= symbols) in.Fail("a reference to no symbol");
        return reference;
    });
    file.includes = in.List<semantic::Inclusion>([&] {
        semantic::Inclusion inclusion{in.U32(), 0, {}};
        inclusion.length = in.U32();
        inclusion.file = in.Text();
        return inclusion;
    });
    return file;
}

namespace {

// The first line of every part; the number goes up when the layout changes.
constexpr std::string_view kMagic = "kestrin cross-reference part 2\n";

// The symbols go out before the files, because DecodeUnit needs their number to check the
// references in each file.
void EncodeUnit(Encoder& out, const UnitResult& unit) {
    out.Text(unit.path);
    out.U8(unit.read ? 1 : 0);
    EncodeOverlay(out, unit.overlay);
    out.List(unit.references.symbols, [&](const semantic::Symbol& symbol) {
        out.Text(symbol.usr);
        out.Text(symbol.name);
        out.U8(static_cast<std::uint8_t>(symbol.kind));
        out.Text(symbol.declaration);
        out.Text(symbol.file);
        out.U32(symbol.line);
        out.U8(symbol.defined ? 1 : 0);
    });
    out.List(unit.references.files, [&](const semantic::FileReferences& file) { EncodeFileReferences(out, file); });
    out.List(unit.references.inputs, [&](const std::string& input) { out.Text(input); });
}

UnitResult DecodeUnit(Decoder& in) {
    UnitResult unit;
    unit.path = in.Text();
    unit.read = in.U8() != 0;
    unit.overlay = DecodeOverlay(in);
    unit.references.symbols = in.List<semantic::Symbol>([&] {
        semantic::Symbol symbol;
        symbol.usr = in.Text();
        symbol.name = in.Text();
        symbol.kind = DecodeKind(in);
        symbol.declaration = in.Text();
        symbol.file = in.Text();
        symbol.line = in.U32();
        symbol.defined = in.U8() != 0;
        return symbol;
    });
    // Taken once the symbol list is complete; the files that follow are checked against it.
    const std::size_t symbols = unit.references.symbols.size();
    unit.references.files = in.List<semantic::FileReferences>([&] { return DecodeFileReferences(in, symbols); });
    unit.references.inputs = in.List<std::string>([&] { return in.Text(); });
    return unit;
}

}  // namespace

// Counts sources from 0 and shards from 1: shard 2 of 3 takes sources 1, 4, 7 and so on. For
// shards 1 to count each source falls to exactly one. count must not be 0, as it divides.
bool InShard(std::size_t source, int shard, int count) {
    return source % static_cast<std::size_t>(count) == static_cast<std::size_t>(shard - 1);
}

std::string PartName(int shard, int count) {
    return "part-" + std::to_string(shard) + "-of-" + std::to_string(count) + ".kxr";
}

// Takes the name apart from the front: "part-3-of-8.kxr" gives 3, then "-of-" is cut, then 8, and
// ".kxr" must be all that is left. "part-9-of-8.kxr" fails on the last test. shard and count may
// have been written even when the result is false.
bool ParsePartName(std::string_view name, int& shard, int& count) {
    // Digits alone, no leading zero: one name for each part.
    const auto number = [](std::string_view& text, int& value) {
        if (text.empty() || text[0] == '0') return false;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars reports a number too large for an int as an error, and accepts a minus sign,
        // which the test for less than 1 turns away.
        if (error != std::errc() || value < 1) return false;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        return true;
    };
    if (!name.starts_with("part-")) return false;
    name.remove_prefix(5);
    if (!number(name, shard) || !name.starts_with("-of-")) return false;
    name.remove_prefix(4);
    return number(name, count) && name == ".kxr" && shard <= count;
}

std::string EncodePart(const SitePart& part) {
    Encoder out;
    out.U32(static_cast<std::uint32_t>(part.shard));
    out.U32(static_cast<std::uint32_t>(part.count));
    out.Text(part.root);
    out.U8(static_cast<std::uint8_t>(part.tabs.mode));
    out.U32(static_cast<std::uint32_t>(part.tabs.width));
    out.List(part.sources, [&](const std::string& source) { out.Text(source); });
    out.List(part.indexes, [&](std::uint32_t index) { out.U32(index); });
    out.List(part.units, [&](const UnitResult& unit) { EncodeUnit(out, unit); });
    // The magic stands in front as plain text, without a length, so it can be checked before
    // anything else is decoded.
    return std::string(kMagic) + out.Take();
}

SitePart DecodePart(std::string_view bytes, const std::string& shown) {
    Decoder in(bytes, shown);
    in.Expect(kMagic, "not a part of a cross-referenced site (from --shard)");
    SitePart part;
    part.shard = static_cast<int>(in.U32());
    part.count = static_cast<int>(in.U32());
    part.root = in.Text();
    const std::uint8_t mode = in.U8();
    // Keep is taken as the highest mode; a mode added after it would be refused here until this
    // test is changed.
    if (mode > static_cast<std::uint8_t>(TabExpansion::Mode::Keep)) in.Fail("an unknown tab rule");
    part.tabs.mode = static_cast<TabExpansion::Mode>(mode);
    part.tabs.width = static_cast<int>(in.U32());
    part.sources = in.List<std::string>([&] { return in.Text(); });
    part.indexes = in.List<std::uint32_t>([&] {
        const std::uint32_t index = in.U32();
        // Works only because the sources were read just before; an index equal to their number is
        // already one too far.
        if (index >= part.sources.size()) in.Fail("a reading of no source");
        return index;
    });
    part.units = in.List<UnitResult>([&] { return DecodeUnit(in); });
    // units and indexes are paired by position, so a differing count would leave a unit without a
    // source or a source without its unit.
    if (part.units.size() != part.indexes.size()) in.Fail("readings and sources do not match");
    in.End();
    return part;
}

}  // namespace kestrin::cli

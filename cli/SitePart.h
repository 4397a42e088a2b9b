// One shard's share of a cross-referenced site (--shard I/N): the readings of
// the sources it parsed, as bytes that the merge step (--merge) reads back,
// perhaps on another machine. Every part names all the sources of the run,
// its root and its tab rule, so that parts of different runs cannot be mixed.
#pragma once

#include "ByteCoding.h"
#include "SiteModel.h"
#include "SourceNormalizer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::cli {

struct SitePart {
    int shard = 1;  // 1-based, of count
    int count = 1;
    std::string root;
    TabExpansion tabs;
    std::vector<std::string> sources;  // every source of the run, in order
    // The readings of this shard's sources: units[k] is of sources[indexes[k]].
    std::vector<std::uint32_t> indexes;
    std::vector<UnitResult> units;
};

// The shard's sources: every count-th, from the shard-th (sizes next to each
// other in a tree are alike, so each shard gets a like share).
bool InShard(std::size_t source, int shard, int count);

// "part-3-of-8.kxr"
std::string PartName(int shard, int count);
// shard and count from a part's file name; false when it is not one.
bool ParsePartName(std::string_view name, int& shard, int& count);

std::string EncodePart(const SitePart& part);
// Throws std::runtime_error naming shown when the bytes are not a whole part.
SitePart DecodePart(std::string_view bytes, const std::string& shown);

// The pieces of a reading as a part holds them (and the readings a run
// keeps for the next); decoding throws as DecodePart does.
void EncodeMeanings(Encoder& out, const semantic::SourceMeanings& meanings);
semantic::SourceMeanings DecodeMeanings(Decoder& in);
semantic::NameKind DecodeKind(Decoder& in);
void EncodeOverlay(Encoder& out, const KindOverlay& overlay);
KindOverlay DecodeOverlay(Decoder& in);
// A file's share of a reading; decoding checks each reference's symbol
// against symbols, the size of the table it points into.
void EncodeFileReferences(Encoder& out, const semantic::FileReferences& file);
semantic::FileReferences DecodeFileReferences(Decoder& in, std::size_t symbols);

}  // namespace kestrin::cli

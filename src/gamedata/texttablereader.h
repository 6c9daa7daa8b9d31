#pragma once

#include "nlib/leadingint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The two general readers of the text tables in the data archives: '#'-separated fields and
// blank-separated number lists.
//
// A '#'-table is read whole into one buffer that stays in memory; the field list points into
// it. The buffer goes into an owner list that the caller supplies, and the fields stay valid
// exactly as long as that list keeps it. A table that outlives its owner list copies its
// fields first. Main thread only.

using TableTextBuffer = std::unique_ptr<char[]>;
using TableBufferList = std::vector<TableTextBuffer>;

enum class HashTableMode {
    // Only '#'-terminated fields; the text after the last '#' of a line is dropped.
    Fields = 0,
    // Also the non-empty text after the last '#' of a line that ends with a carriage return.
    FieldsAndLineEnds = 1,
    // As FieldsAndLineEnds, with a null entry after every '#'-terminated field, so a reader
    // can tell where a '#' closed a block of lines.
    BlockMarks = 2,
};

// Splits a NUL-terminated buffer of `sizeBytes` bytes (the terminator not counted) in place,
// turning field ends into NULs, and appends the fields. Lines that begin with "//" give
// nothing: from a field start with "//", a '#' ends nothing until the line ends.
void SplitHashDelimitedText(char* text, std::size_t sizeBytes, HashTableMode mode, std::vector<const char*>& fields);

// Empties `fields`, reads the file (the language folder's copy when there is one, through the
// archives below "data\", then the disk), splits it and appends its buffer to `owner`. False,
// with `owner` unchanged and no message, when the file does not open.
bool LoadHashDelimitedTable(
    TableBufferList& owner, std::vector<const char*>& fields, std::string_view name, HashTableMode mode);

// The numbers of a list text: a number ends at a tab or a blank only (one followed directly by
// a line break is lost), and a run of them ends one number; "//" comments run to the end of
// their line. Numbers are read as atoi reads them, clamped to the int range.
void ParseIntegerList(std::string_view text, std::vector<std::int32_t>& numbers);
// Empties `numbers` and reads the file (found as LoadHashDelimitedTable finds it). A missing
// file shows "Can't open file" in a box captioned "ErrorMessage" and gives false.
bool ReadIntegerList(std::vector<std::int32_t>& numbers, std::string_view name);

// Every byte is a decimal digit; the empty text counts as true.
bool IsDigitText(std::string_view text);

// The owner list of the tables the client state loads at start-up, freed by
// FreeTableTextBuffers once those tables have copied what they keep.
extern TableBufferList g_tableTextBuffers;
void FreeTableTextBuffers();

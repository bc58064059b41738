// Every text the player reads, by text id: the StringHash of a symbolic name
// such as "MENU_START". Filled from "strings.edt"; entries are never removed.
#pragma once

#include "ByteReader.h"
#include "StringHash.h"

#include <EASTL/map.h>
#include <EASTL/string.h>
#include <EASTL/vector.h>

#include <cstdint>

// "EDTf"
constexpr uint32_t kStringTableMagic = 0x66544445;

extern eastl::map<uint32_t, eastl::string> stringTable;

// Adds the file's texts under their ids; an id already present keeps its
// first text. The file is checked whole before anything is added: a wrong
// magic or a record running past the end throws and adds nothing.
void readStringTable(ByteReader& reader);

// The text of an id, or "<NULL>" for an id the table does not hold. The
// reference stays valid for the rest of the run.
const eastl::string& getString(StringHash id);

#pragma once
// Where the save file really lives. Natively a commit is on disk when SQLite
// returns. In the browser the file system is memory, mirrored to the page's
// IndexedDB (IDBFS, mounted and read back by the page before the game
// starts): flush_saves() writes the mirror through, after each commit.
namespace eng {

// The folder the browser keeps across reloads ("/save"); natively empty.
const char* persistent_save_folder();
// Writes what changed in persistent_save_folder() through to IndexedDB. A
// flush asked while one is on its way runs again once it ends, so the last
// commit always lands. Natively does nothing.
void flush_saves();

}  // namespace eng

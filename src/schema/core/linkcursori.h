#pragma once
#include "frame/core/linkscrittura.h"

namespace tavrin {

class database_link;

// The company link `odbzelnor` as the record cursors write through it: its connection, its
// counted transaction, and the end of the transaction reported to the cursors that wrote in it.
// Every transaction of the settings and chart forms is begun and ended through it.
LinkScrittura *linkCursori();

} // namespace tavrin

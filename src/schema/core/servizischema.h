#pragma once

namespace tavrin {

// Registers the schema's tables and views and fills the frame's services that the schema
// provides (new companies, the demo company). Called once at start.
void registraServiziSchema();

} // namespace tavrin

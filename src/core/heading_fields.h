#pragma once

namespace orbis {

class Fields;

// The heading page's field renderers: the attitude page's tape (fields 1 and 2) and the page
// styles (fields 3 to 8). The renderers take the whole instrument, so they are registered here.
void register_heading_renderers(Fields& fields);

}  // namespace orbis

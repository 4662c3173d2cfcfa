/*
 * Gives tests a writable reference to the instrument's own field context.
 */
#include "pages/attitude/air_support.h"

#include "pages/fields/fields.h"

namespace orbis::test {

FieldContext& pass_context(Instrument& in) {
    return in.fields.context_mut();
}

}  // namespace orbis::test

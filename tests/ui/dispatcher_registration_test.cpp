#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/instrument_fixture.h"
#include "ui/compose.h"
#include "ui/dispatcher.h"
#include "ui/page_table.h"

namespace orbis::test {
namespace {

// The dispatcher skips a hook, mode or page handler that nobody registered, so a missing
// registration would only show as a control that does nothing. Every one its tables name must
// be registered on a real instrument (the wiring registers them all at construction).
struct Named {
    std::string name;
    bool registered;
};

std::vector<Named> everything_named(const Dispatcher& d) {
    std::vector<Named> out;
#define ORBIS_NAMED_HOOK(id, name) out.push_back({#name, d.registered(name)});
    ORBIS_EDITOR_HOOKS(ORBIS_NAMED_HOOK)
#undef ORBIS_NAMED_HOOK
#define ORBIS_NAMED_MODE(id, name) out.push_back({#name, d.registered(name)});
    ORBIS_MODES(ORBIS_NAMED_MODE)
#undef ORBIS_NAMED_MODE
#define ORBIS_NAMED_PAGE(id, name) out.push_back({#name, d.registered(name)});
    ORBIS_PAGE_HANDLERS(ORBIS_NAMED_PAGE)
#undef ORBIS_NAMED_PAGE
    return out;
}

// The heading snapshot a sequence takes when it ends on a "DG ADJ" change has no owner yet: the
// magnetometer defines no snapshot to take. It is the one hook allowed to stay unregistered.
constexpr const char* kUnowned[] = {"HOOK_HEADING_SNAPSHOT"};

bool unowned(const std::string& name) {
    for (const char* u : kUnowned) {
        if (name == u) return true;
    }
    return false;
}

TEST(DispatcherRegistration, EveryHookModeAndPageHandlerIsRegistered) {
    InstrumentFixture f;
    for (const Named& n : everything_named(f.in->dispatch)) {
        if (unowned(n.name)) {
            EXPECT_FALSE(n.registered) << n.name << " has an owner now: take it off the list";
        } else {
            EXPECT_TRUE(n.registered) << n.name << " is not registered";
        }
    }
}

// Each row of every step table has a begin and an offered hook, and each hook it names is
// registered.
TEST(DispatcherRegistration, StepTablesNameRegisteredHooks) {
    InstrumentFixture f;
    const Dispatcher& d = f.in->dispatch;
    struct Table {
        const char* name;
        StepTableId id;
    };
    const Table tables[] = {
#define ORBIS_TABLE_ROW(id, name) {#name, name},
        ORBIS_STEP_TABLES(ORBIS_TABLE_ROW)
#undef ORBIS_TABLE_ROW
    };
    for (const Table& t : tables) {
        for (const StepRow* r = Dispatcher::step_table(t.id); r->begin != HOOK_NONE; ++r) {
            EXPECT_TRUE(d.registered(r->begin)) << t.name;
            EXPECT_TRUE(d.registered(r->offered)) << t.name;
            for (HookId h : {r->end, r->changed}) {
                if (h != HOOK_NONE) {
                    EXPECT_TRUE(d.registered(h)) << t.name;
                }
            }
        }
    }
}

// Every frame the page table names, and the transponder page's, has a frame to draw.
TEST(DispatcherRegistration, EveryPageTableFrameIsRegistered) {
    InstrumentFixture f;
    for (const PageRow& row : page_rows()) {
        EXPECT_TRUE(f.in->compose.registered(row.frame)) << "unit function " << row.unit_function;
        EXPECT_TRUE(f.in->compose.registered(shown_frame(row, true)))
            << "unit function " << row.unit_function;
    }
}

}  // namespace
}  // namespace orbis::test

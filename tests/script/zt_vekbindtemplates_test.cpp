// Bindings made from the shared templates over a record of the test's own: arguments reach the
// engine function by position through their readers, results come back in the binding's kind,
// record fields are read and written, and a null record is reported with the file and line its
// getter names while the engine function is left alone.
#include "engine/script/zt_vekbindtemplates.hpp"

#include <cstdint>
#include <string>

#include "tests/support/zt_bindtest.hpp"

namespace {
using namespace zt_vekbindtemplates;

struct tfake
{
    int32_t count = 0;
    void* handle = nullptr;
    int32_t a = 0;
    float b = 0.0f;
    uint32_t c = 0;
    tfake* other = nullptr;
    int calls = 0;
};

constexpr const char kFile[] = "zt_fake.cpp";
tfake* fakerecord() { return zt_vek_requiredargument<tfake>(0, kFile, __LINE__); }
constexpr int kRecordLine = __LINE__ - 1;

void take(tfake* r, int32_t a, float b, uint32_t c, tfake* other)
{
    r->a = a;
    r->b = b;
    r->c = c;
    r->other = other;
    r->calls++;
}
void touch(tfake* r) { r->calls++; }
int32_t weigh(const tfake* r, int32_t tens, int32_t units) { return r->count + tens * 10 + units; }
float scale(const tfake* r, float factor) { return factor * static_cast<float>(r->count); }
void* handleat(const tfake* r, int32_t k) { return k == 1 ? r->handle : nullptr; }

class VekBindTemplates : public ZtBindTest
{
protected:
    // Runs binding in plugin-argument mode, its arguments in the slots set by args().
    template <typename F>
    static auto run(F binding)
    {
        zt_vek_pluginargumentbegin();
        const auto result = binding();
        zt_vek_pluginargumentend();
        return result;
    }

    tfake fake;
    tfake second;
    int marker = 0;
};

TEST_F(VekBindTemplates, ArgumentsReachTheFunctionByPositionThroughTheirReaders)
{
    args(static_cast<const void*>(&fake), -5, 2.5f, -1, static_cast<const void*>(&second));
    EXPECT_EQ(run(act<fakerecord, take, i, f, u, p<tfake>>), 0);
    EXPECT_EQ(fake.a, -5);
    EXPECT_EQ(fake.b, 2.5f);
    EXPECT_EQ(fake.c, 0xFFFFFFFFu);
    EXPECT_EQ(fake.other, &second);
    EXPECT_EQ(fake.calls, 1);

    fake.count = 100;
    args(static_cast<const void*>(&fake), 3, 4);
    EXPECT_EQ(run(answer<fakerecord, weigh, i, i>), 134);
    args(static_cast<const void*>(&fake), 0.25f);
    EXPECT_EQ(run(floatanswer<fakerecord, scale, f>), 25.0f);
    fake.handle = &marker;
    args(static_cast<const void*>(&fake), 1);
    EXPECT_EQ(run(pointer<fakerecord, handleat, i>), &marker);
    EXPECT_FALSE(reported(kFile));
}

TEST_F(VekBindTemplates, FieldsAreReadAndWritten)
{
    args(static_cast<const void*>(&fake), 42);
    EXPECT_EQ(run(setintfield<fakerecord, &tfake::count>), 0);
    EXPECT_EQ(fake.count, 42);
    EXPECT_EQ(run(intfield<fakerecord, &tfake::count>), 42);

    args(static_cast<const void*>(&fake), static_cast<const void*>(&marker));
    EXPECT_EQ(run(setpointerfield<fakerecord, &tfake::handle>), 0);
    EXPECT_EQ(fake.handle, &marker);
    EXPECT_EQ(run(pointerfield<fakerecord, &tfake::handle>), &marker);
}

// Each binding over a null record answers 0 (null), reports the getter's file and line, and
// neither calls its function nor writes a field.
TEST_F(VekBindTemplates, NullRecordsAreReportedWhereTheGetterStands)
{
    const std::string line = "  Error C line:" + std::to_string(kRecordLine);
    const struct
    {
        const char* name;
        bool (*answerszero)();
    } cases[] = {
        {"act", [] { return run(act<fakerecord, touch>) == 0; }},
        {"act with arguments", [] { return run(act<fakerecord, take, i, f, u, p<tfake>>) == 0; }},
        {"answer", [] { return run(answer<fakerecord, weigh, i, i>) == 0; }},
        {"floatanswer", [] { return run(floatanswer<fakerecord, scale, f>) == 0.0f; }},
        {"pointer", [] { return run(pointer<fakerecord, handleat, i>) == nullptr; }},
        {"intfield", [] { return run(intfield<fakerecord, &tfake::count>) == 0; }},
        {"setintfield", [] { return run(setintfield<fakerecord, &tfake::count>) == 0; }},
        {"pointerfield", [] { return run(pointerfield<fakerecord, &tfake::handle>) == nullptr; }},
        {"setpointerfield", [] { return run(setpointerfield<fakerecord, &tfake::handle>) == 0; }},
    };
    for (const auto& c : cases) {
        args(static_cast<const void*>(nullptr), 1, 1.0f, 1, static_cast<const void*>(&second));
        EXPECT_TRUE(c.answerszero()) << c.name;
        EXPECT_TRUE(output().printed(line)) << c.name;
        EXPECT_TRUE(reported(kFile)) << c.name;
    }
}
} // namespace

// Session files of the node tests: keys written as a .cfg file on the test's disc and read back
// into a field, which the file frees at the end of the test.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/framework/HFUtils.hpp"
#include "tests/framework/zt_gametest.hpp"

typedef std::vector<std::pair<std::string, std::string>> zt_sessionkeys;

inline zt_sessionkeys operator+(zt_sessionkeys a, const zt_sessionkeys& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The keys with the changes: a key already there takes its new value, another is added.
inline zt_sessionkeys with(zt_sessionkeys keys, const zt_sessionkeys& changes)
{
    for (const auto& change : changes) {
        bool found = false;
        for (auto& key : keys)
            if (key.first == change.first) {
                key.second = change.second;
                found = true;
            }
        if (!found)
            keys.push_back(change);
    }
    return keys;
}

class ZtSessionTest : public ZtGameTest
{
protected:
    void TearDown() override
    {
        if (field)
            zt_field_free(field);
        field = nullptr;
        ZtGameTest::TearDown();
    }

    // The field of a session file holding the keys, in order.
    zt_tfield* session(const zt_sessionkeys& keys)
    {
        disc.write("session.cfg", fieldtext(keys));
        if (field)
            zt_field_free(field);
        field = HFUtils::CreateFieldFromFile("session.cfg");
        output().clear();
        return field;
    }

    // The keys as the text of a field file, in order.
    static std::string fieldtext(const zt_sessionkeys& keys)
    {
        std::string text;
        for (const auto& [key, value] : keys)
            text += "\"" + key + "\", \"" + value + "\", \"\"\n";
        return text;
    }

    // The last message box, empty when none was shown.
    std::string lastmessage() { return output().messagebox.empty() ? "" : output().messagebox.back(); }

    zt_tfield* field = nullptr;
};

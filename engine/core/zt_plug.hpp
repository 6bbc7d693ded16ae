// A piece of a higher layer that a lower module calls: the higher layer plugs it in, and the
// shell's composition call (zt_quindral_connect), which every entry point makes first, plugs
// every piece in before the platform starts. Asked for while nothing is plugged in, a plug says
// so once on the console, naming its setter and who plugs it in, and answers null (or the
// fallback given): the module then keeps the bytes it cannot read, or answers the failure of what
// it could not do.
#pragma once

#include <cstring>
#include <type_traits>

// Who plugs the engine's pieces in: the composition call.
constexpr const char ZT_PLUG_BYCONNECT[] = "zt_quindral_connect plugs the engine's pieces in";

// The console's line for a piece asked for while unplugged: "setter: nothing is plugged in here
// (pluggedby)".
void zt_plug_tell(const char* setter, const char* pluggedby);

// T is the piece: a table of functions (held by value) or one function pointer.
template <class T>
class zt_plug
{
public:
    // pluggedby says who calls the setter, for the notice.
    explicit constexpr zt_plug(const char* setter, const char* pluggedby = ZT_PLUG_BYCONNECT)
        : m_setter(setter), m_pluggedby(pluggedby)
    {
    }

    // A null function, or a table of null functions, unplugs. After any set, the next ask while
    // unplugged tells again.
    void set(const T& piece)
    {
        m_piece = piece;
        m_plugged = !isnull(piece);
        m_told = false;
    }
    // For setters that take their table by pointer: null, or a table of null functions, unplugs.
    void settable(const T* piece)
    {
        set(piece != nullptr ? *piece : T{});
        m_plugged = m_plugged && piece != nullptr;
    }

    // The piece (the function, or a pointer to the table), or null after telling once that it
    // is not plugged in.
    auto get()
    {
        if (!m_plugged && !m_told) {
            m_told = true;
            zt_plug_tell(m_setter, m_pluggedby);
        }
        return find();
    }
    // The table, or the fallback (a table that does nothing) after telling once that none is
    // plugged in: for callers that always call through the table.
    const T& getor(const T& fallback)
    {
        const T* piece = get();
        return piece != nullptr ? *piece : fallback;
    }
    // The same without the notice, for a module that does as well without the piece.
    auto find() const
    {
        if constexpr (std::is_pointer_v<T>)
            return m_plugged ? m_piece : nullptr;
        else
            return m_plugged ? &m_piece : nullptr;
    }

private:
    // A table with padding cannot be told null by its bytes: it is plugged in whenever given.
    static bool isnull(const T& piece)
    {
        if constexpr (std::is_pointer_v<T>) {
            return piece == nullptr;
        } else if constexpr (std::has_unique_object_representations_v<T>) {
            static constexpr T kNone{};
            return std::memcmp(&piece, &kNone, sizeof(T)) == 0;
        } else {
            return false;
        }
    }

    const char* m_setter;
    const char* m_pluggedby;
    T m_piece{};
    bool m_plugged = false;
    bool m_told = false;
};

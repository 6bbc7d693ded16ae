// Base of the game's managers that exist once: the instance is created on first use and
// released explicitly; deleting it any other way clears the instance pointer too.
#pragma once

template <class T>
class zt_singleton
{
public:
    virtual ~zt_singleton()
    {
        if (instance == this)
            instance = nullptr;
    }
    // Creates the instance when there is none and returns it.
    static T* create()
    {
        if (!instance)
            instance = new T;
        return static_cast<T*>(instance);
    }
    static T* getinstance() { return create(); }
    // The instance when there is one; null otherwise (nothing is created).
    static T* find() { return static_cast<T*>(instance); }
    static void release()
    {
        delete instance;
        instance = nullptr;
    }

protected:
    // A derived constructor may make its object the instance itself.
    inline static zt_singleton* instance = nullptr;
};

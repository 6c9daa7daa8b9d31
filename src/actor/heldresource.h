#pragma once

#include "resource/resmgr.h"

#include <string>

// The resource of a name with one reference taken; null for an empty name or a missing file.
template <class T> T* TakeHeldResource(const std::string& name)
{
    T* res = name.empty() ? nullptr : InstanceCResMgr().GetAs<T>(name);
    if (res) {
        res->AddRef();
    }
    return res;
}

// Replaces a held resource: the new reference is taken before the old one is released, so
// that the same name never leaves its resource unreferenced in between.
template <class T> void ReplaceHeldResource(T*& field, const std::string& name)
{
    T* taken = TakeHeldResource<T>(name);
    if (field) {
        field->Release();
    }
    field = taken;
}

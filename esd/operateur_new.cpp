// SPDX-License-Identifier: GPL-3.0-or-later
// The operator new of the programs that link mimalloc. Debian's mimalloc is
// built as C: its own operator new ends the process when memory runs out,
// without asking the new_handler, where C++ throws std::bad_alloc, which
// the collection catches to tell one message unreadable and go on with the
// others. These take their memory from malloc, mimalloc's in those
// programs, so that its operator delete frees it.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// As the standard's: the new_handler may make room, or throw.
template <typename Alloue> void* AlloueOuLance(Alloue alloue)
{
    for (;;) {
        if (void* bloc = alloue())
            return bloc;
        const std::new_handler gestionnaire = std::get_new_handler();
        if (!gestionnaire)
            throw std::bad_alloc();
        gestionnaire();
    }
}

void* Alloue(std::size_t taille)
{
    return AlloueOuLance([taille] { return std::malloc(std::max<std::size_t>(taille, 1)); });
}

void* AlloueAligne(std::size_t taille, std::align_val_t alignement)
{
    const std::size_t multiple = std::max(static_cast<std::size_t>(alignement), sizeof(void*));
    return AlloueOuLance([taille, multiple]() -> void* {
        void* bloc = nullptr;
        return ::posix_memalign(&bloc, multiple, std::max<std::size_t>(taille, 1)) == 0 ? bloc : nullptr;
    });
}

}  // namespace

void* operator new(std::size_t taille)
{
    return Alloue(taille);
}

void* operator new[](std::size_t taille)
{
    return Alloue(taille);
}

void* operator new(std::size_t taille, std::align_val_t alignement)
{
    return AlloueAligne(taille, alignement);
}

void* operator new[](std::size_t taille, std::align_val_t alignement)
{
    return AlloueAligne(taille, alignement);
}

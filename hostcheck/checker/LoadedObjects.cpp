/*
 * Walks the objects the dynamic loader has mapped and copies out each one's path, SONAME and
 * needed SONAMEs. loadedObjects hands its vector to dl_iterate_phdr, which calls add once for each
 * object; add passes the named ones to described, which reads the dynamic section straight from
 * memory. The strings are copied, so the result doesn't point into the mapped objects.
 */
#include "checker/LoadedObjects.h"

#include <elf.h>
#include <link.h>

namespace hostcheck {
namespace {

// The ELF dynamic entries hold their values in a union.
// NOLINTBEGIN(cppcoreguidelines-pro-type-union-access)
LoadedObject described(const dl_phdr_info& info) {
    // An object without a dynamic segment or a string table is still returned, with its path
    // alone.
    LoadedObject object{info.dlpi_name, "", {}};
    for (ElfW(Half) index = 0; index < info.dlpi_phnum; ++index) {
        const ElfW(Phdr)& header = info.dlpi_phdr[index];  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
        if (header.p_type != PT_DYNAMIC) {
            continue;
        }
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr): the loader's address
        const auto* const entries = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + header.p_vaddr);
        // Names are stored as offsets into the string table, and the entries come in no promised
        // order, so a first pass finds the table before a second reads names.
        const char* strings = nullptr;
        for (const ElfW(Dyn)* entry = entries; entry->d_tag != DT_NULL; ++entry) {  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
            if (entry->d_tag == DT_STRTAB) {
                // glibc relocates it to an address in the objects it loaded, but not in the vDSO
                const ElfW(Addr) table = entry->d_un.d_ptr < info.dlpi_addr ? info.dlpi_addr + entry->d_un.d_ptr
                                                                             : entry->d_un.d_ptr;
                strings = reinterpret_cast<const char*>(table);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
            }
        }
        if (strings == nullptr) {
            break;
        }
        for (const ElfW(Dyn)* entry = entries; entry->d_tag != DT_NULL; ++entry) {  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
            const char* const text = strings + entry->d_un.d_val;  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
            if (entry->d_tag == DT_SONAME) {
                object.soname = text;
            } else if (entry->d_tag == DT_NEEDED) {
                object.needed.emplace_back(text);
            }
        }
        break;
    }
    return object;
}
// NOLINTEND(cppcoreguidelines-pro-type-union-access)

int add(dl_phdr_info* info, std::size_t /*size*/, void* objects) {
    // The main program is reported with an empty name under glibc, so it is left out.
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        static_cast<std::vector<LoadedObject>*>(objects)->push_back(described(*info));
    }
    // Anything but zero would end the iteration at this object.
    return 0;
}

}  // namespace

std::vector<LoadedObject> loadedObjects() {
    std::vector<LoadedObject> objects;
    dl_iterate_phdr(add, &objects);
    return objects;
}

}  // namespace hostcheck

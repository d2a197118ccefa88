/*
 * Parses a 64-bit ELF file by hand, from a copy of its bytes in memory, so that none of the
 * library's code runs. readLibraryFile checks the header, loads the program headers, then hands
 * note segments to noteIn and the dynamic segment to readDynamic, which fill one LibraryFile.
 * Structures are fetched through readAt, which refuses a range outside the file. jsonField works
 * separately, on JSON text such as the identity that noteIn returns.
 */
#include "supervisor/LibraryFile.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace hostcheck {
namespace {

// The FDO packaging-metadata note: its owner and type.
constexpr const char* kNoteOwner = "FDO";
constexpr std::uint32_t kNoteType = 0xcafe1a7e;

template <typename Value>
bool readAt(const std::string& bytes, std::size_t offset, Value& value) {
    // Subtracting after the first test cannot wrap, where offset + sizeof(Value) could for a huge
    // offset taken from the file.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(Value)) {
        return false;
    }
    // Copied rather than cast, as an offset in the file need not be aligned for Value.
    std::memcpy(&value, bytes.data() + offset, sizeof(Value));
    return true;
}

// Rounds up to a multiple of 4, as note names and descriptions are padded: 5 gives 8, 4 stays 4.
std::size_t aligned4(std::size_t size) { return (size + 3) & ~std::size_t{3}; }

// Walks the notes laid end to end in one segment, each a header, a padded name and a padded
// description, and returns the first description with the wanted owner and type, or "" if there is
// none.
std::string noteIn(const std::string& bytes, std::size_t offset, std::size_t size) {
    const std::size_t end = offset + size;
    while (offset + sizeof(Elf64_Nhdr) <= end) {
        Elf64_Nhdr header{};
        if (!readAt(bytes, offset, header)) {
            break;
        }
        const std::size_t name = offset + sizeof(header);
        const std::size_t description = name + aligned4(header.n_namesz);
        const std::size_t next = description + aligned4(header.n_descsz);
        // The lengths come from the file, so a note that claims to run past its segment or the
        // file ends the walk before its contents are used.
        if (next > end || next > bytes.size()) {
            break;
        }
        // n_namesz counts the closing NUL: "FDO" is stored with length 4, and 3 characters are
        // compared.
        if (header.n_type == kNoteType && header.n_namesz == std::strlen(kNoteOwner) + 1 &&
            bytes.compare(name, header.n_namesz - 1, kNoteOwner) == 0) {
            std::string json = bytes.substr(description, header.n_descsz);
            json.resize(std::strlen(json.c_str()));  // the description ends in a NUL, and may be padded
            return json;
        }
        offset = next;
    }
    return "";
}

// The file offset of a virtual address, through the loadable segments.
std::optional<std::size_t> fileOffset(const std::vector<Elf64_Phdr>& segments, Elf64_Addr address) {
    for (const Elf64_Phdr& segment : segments) {
        // p_filesz, not p_memsz: the part of a segment beyond it is zero-filled in memory and has
        // no bytes in the file.
        if (segment.p_type == PT_LOAD && address >= segment.p_vaddr && address < segment.p_vaddr + segment.p_filesz) {
            // For a segment at address 0x2000 and file offset 0x1000, address 0x2010 gives 0x1010.
            return segment.p_offset + (address - segment.p_vaddr);
        }
    }
    return std::nullopt;
}

std::string stringAt(const std::string& bytes, std::size_t table, Elf64_Xword offset) {
    const std::size_t at = table + offset;
    if (at >= bytes.size()) {
        return "";
    }
    // Built from a C string, so it stops at the first NUL, or at the end of bytes when the table
    // is cut off.
    return {bytes.c_str() + at};
}

// The dynamic section's entries, as the union that ELF keeps them in.
// NOLINTBEGIN(cppcoreguidelines-pro-type-union-access)
void readDynamic(const std::string& bytes, const std::vector<Elf64_Phdr>& segments, const Elf64_Phdr& dynamic,
                 LibraryFile& file) {
    // Collected before use, because names are offsets into the string table and its DT_STRTAB
    // entry may come after the entries that need it.
    std::vector<Elf64_Dyn> entries;
    for (std::size_t offset = dynamic.p_offset; offset + sizeof(Elf64_Dyn) <= dynamic.p_offset + dynamic.p_filesz;
         offset += sizeof(Elf64_Dyn)) {
        Elf64_Dyn entry{};
        if (!readAt(bytes, offset, entry) || entry.d_tag == DT_NULL) {
            break;
        }
        entries.push_back(entry);
    }
    std::optional<std::size_t> table;
    for (const Elf64_Dyn& entry : entries) {
        if (entry.d_tag == DT_STRTAB) {
            // DT_STRTAB holds a virtual address, while the names are read from the file, hence the
            // translation.
            table = fileOffset(segments, entry.d_un.d_ptr);
        }
    }
    if (!table) {
        return;
    }
    std::string rpath;
    for (const Elf64_Dyn& entry : entries) {
        if (entry.d_tag == DT_SONAME) {
            file.soname = stringAt(bytes, *table, entry.d_un.d_val);
        } else if (entry.d_tag == DT_NEEDED) {
            file.needed.push_back(stringAt(bytes, *table, entry.d_un.d_val));
        } else if (entry.d_tag == DT_RUNPATH) {
            file.runpath = stringAt(bytes, *table, entry.d_un.d_val);
        } else if (entry.d_tag == DT_RPATH) {
            rpath = stringAt(bytes, *table, entry.d_un.d_val);
        }
    }
    // Decided after the loop so that RUNPATH wins over RPATH whichever entry comes first.
    if (file.runpath.empty()) {
        file.runpath = rpath;
    }
}
// NOLINTEND(cppcoreguidelines-pro-type-union-access)

}  // namespace

std::optional<LibraryFile> readLibraryFile(const std::string& path, std::string& error) {
    // Opened without waiting for a writer, and read only if it is a regular file: a FIFO would block here.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    struct stat status {};
    // fstat asks about the descriptor already open, so the file checked is the file read, even if
    // the path is replaced meanwhile.
    if (fd < 0 || fstat(fd, &status) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        error = "cannot be read";
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        close(fd);
        error = kNotARegularFile;
        return std::nullopt;
    }
    std::string bytes;
    std::array<char, 65536> buffer{};
    ssize_t got = 0;
    while ((got = read(fd, buffer.data(), buffer.size())) > 0) {
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(fd);
    Elf64_Ehdr header{};
    // got is 0 at the end of the file and negative on a read error, in which case bytes may hold
    // only a part.
    if (got < 0) {
        error = "cannot be read";
        return std::nullopt;
    }
    if (!readAt(bytes, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        error = "is not an ELF file";
        return std::nullopt;
    }
    // Fields are copied out without byte swapping, so the file's byte order must be this
    // machine's.
    const unsigned char order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
    // Brokers run 64-bit processes only.
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != order ||
        header.e_phentsize != sizeof(Elf64_Phdr)) {
        error = "is not a library of this machine's kind";
        return std::nullopt;
    }
    // e_phnum is a 16-bit field, so this allocates at most 65535 entries before the reads below
    // test them against the file.
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    for (std::size_t index = 0; index < segments.size(); ++index) {
        if (!readAt(bytes, header.e_phoff + index * sizeof(Elf64_Phdr), segments[index])) {
            error = "is cut short";
            return std::nullopt;
        }
    }
    LibraryFile file{path, "", "", {}, ""};
    for (const Elf64_Phdr& segment : segments) {
        // A library can have several note segments; they are searched in turn until one yields an
        // identity.
        if (segment.p_type == PT_NOTE && file.identity.empty()) {
            file.identity = noteIn(bytes, segment.p_offset, segment.p_filesz);
        } else if (segment.p_type == PT_DYNAMIC) {
            readDynamic(bytes, segments, segment, file);
        }
    }
    return file;
}

std::string jsonField(const std::string& json, const std::string& key) {
    // The quotes belong to the search, so that key "name" does not match inside "fullname".
    const std::string opening = "\"" + key + "\"";
    std::size_t at = json.find(opening);
    if (at == std::string::npos) {
        return "";
    }
    // A missing colon gives npos, from which the search for the quote also gives npos, so one test
    // covers both.
    at = json.find('"', json.find(':', at + opening.size()));
    if (at == std::string::npos) {
        return "";
    }
    std::string value;
    for (++at; at < json.size() && json[at] != '"'; ++at) {
        // Steps over the backslash and keeps the character after it, so an escaped quote does not
        // end the value: a\"b gives a"b.
        if (json[at] == '\\' && at + 1 < json.size()) {
            ++at;
        }
        value += json[at];
    }
    return value;
}

}  // namespace hostcheck

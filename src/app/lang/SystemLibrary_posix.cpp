#include "app/lang/SystemLibrary.h"

namespace pendrel {

StringTableRead OpenLanguageLibrary(const std::filesystem::path& file)
{
    return OpenPeStringTable(file);
}

}  // namespace pendrel

// Sweepel: removes the unpacked resources and the game's per-user data. Reads no
// arguments, prints nothing and always ends with 0; whatever resists deletion stays.
#include "sweepel/FolderCleaner.h"

int main()
{
    sweepel::FileOps ops;
    sweepel::RemoveAll(ops);
    return 0;
}

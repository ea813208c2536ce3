// What a user could preload into the application to hide that it was preloaded: before
// the program's own code runs, it renames every dynamic-loader variable in the strings
// the kernel shows as the process's environment ("LD_PRELOAD" becomes "XD_PRELOAD").

extern char** environ;

namespace {

__attribute__((constructor)) void renameLoaderVariables() {
    for (char** entry = environ; entry && *entry; ++entry)
        if ((*entry)[0] == 'L' && (*entry)[1] == 'D' && (*entry)[2] == '_')
            (*entry)[0] = 'X';
}

} // namespace

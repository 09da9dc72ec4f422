// Runs a program and ends with that program's own Windows exit code.
//   vestrelle_launcher PROGRAM [ARGS...]
// The rest of this command line, from PROGRAM on, becomes the program's command line
// unchanged. Ending the launcher ends the program too: the program runs in a job that
// is killed when its last handle closes.
//
// NOTE: under Wine the status of a program's Unix process is not always the code it
// passed to ExitProcess. Once the last thread of a process has ended, the server waits
// about half a second for the Unix process to finish its own teardown and then kills
// it (status 137), so a busy machine can turn a clean exit into a kill. The end-to-end
// checks start the screensaver through this launcher and see the code it chose.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

// Skips one command-line word (quoted or bare) and the blanks after it.
const wchar_t* skipWord(const wchar_t* p) {
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    return p;
}

}  // namespace

int main() {
    const wchar_t* rest = skipWord(GetCommandLineW());
    if (!*rest) {
        std::fprintf(stderr, "usage: vestrelle_launcher PROGRAM [ARGS...]\n");
        return 2;
    }
    // CreateProcessW may write into the command line it is given.
    std::vector<wchar_t> commandLine(rest, rest + std::wcslen(rest) + 1);

    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job || !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                                         sizeof limits)) {
        std::fprintf(stderr, "vestrelle_launcher: no job object (error %lu)\n", GetLastError());
        return 2;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                        nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "vestrelle_launcher: cannot start %ls (error %lu)\n", rest,
                     GetLastError());
        return 2;
    }
    if (!AssignProcessToJobObject(job, process.hProcess)) {
        std::fprintf(stderr, "vestrelle_launcher: cannot put the program in its job (error %lu)\n",
                     GetLastError());
        TerminateProcess(process.hProcess, 2);
        return 2;
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);

    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}

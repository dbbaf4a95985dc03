#pragma once
// Runs an outside program hidden, with its standard input, output and error on one file, waits for it
// with a time-out and gives back what it printed.
//
// The command line is handed to the system whole and split there by the Windows rules (blanks
// separate arguments outside double quotes); no shell is involved. Build it with MakeCommandLine so
// that a program path or an argument holding blanks or quotes stays one argument. At most 999
// characters are accepted.
#include <string>
#include <vector>

#include <windows.h>

// Called with the caller's context, the command line and the whole output read so far.
typedef void (*StdOutputCallback)(void* pContext, std::wstring wstringCmd, std::wstring wstringStdOutput);

class CCmdLineExecuter {
public:
    // Empties or creates the output file, runs the command with its output there and waits up to the
    // time-out (INFINITE allowed). True when the program ended (or the wait ended otherwise than by
    // time-out or failure); false when the file cannot be created, the program cannot be started or
    // the wait timed out or failed, with the reason in strError. With bTerminateProcess the program is
    // ended (exit code 0) after the wait. bWow64FsRedirection asks for the 32-bit file-system
    // redirection to be off while the program starts; this system has none, so it changes nothing.
    static bool ExecuteAndSaveStdOutputToFile(std::wstring strCmdLine, std::wstring strOutputFile,
                                              std::wstring& strError, DWORD dwMillisecondsTimeOut,
                                              bool bWow64FsRedirection, bool bTerminateProcess);
    // As above with a new output file of an unguessable name in the temporary folder, read back into
    // strStdOutput and deleted. True when the output could be read back, whatever the program did:
    // callers judge the run from the output.
    static bool ExecuteAndGetStdOutput(std::wstring strCmdLine, std::wstring& strStdOutput, std::wstring& strError,
                                       DWORD dwMillisecondsTimeOut, bool bWow64FsRedirection,
                                       bool bTerminateProcess);
    // Polls once a second, reading the output file after each poll and handing it to the callback
    // (when given), until the program ends or the time-out passes (at most the time-out rounded down
    // to whole seconds plus one second). Once the program started, true on every path: a time-out or
    // failed wait shows only in strError.
    static bool ExecuteAndSaveStdOutputToFileWithCallback(std::wstring strCmdLine, std::wstring strOutputFile,
                                                          std::wstring& strError, DWORD dwMillisecondsTimeOut,
                                                          bool bWow64FsRedirection, bool bTerminateProcess,
                                                          StdOutputCallback pfnCallback, void* pContext);
    // ExecuteAndGetStdOutput with the polling of the callback form.
    static bool ExecuteAndGetStdOutputWithCallback(std::wstring strCmdLine, std::wstring& strStdOutput,
                                                   std::wstring& strError, DWORD dwMillisecondsTimeOut,
                                                   bool bWow64FsRedirection, bool bTerminateProcess,
                                                   StdOutputCallback pfnCallback, void* pContext);

    // Joins a program path and its arguments into a command line that the system splits back into
    // exactly these texts. False (ERROR_INVALID_PARAMETER) for an empty list or a program path holding
    // a double quote, which the program token cannot carry.
    static bool MakeCommandLine(const std::vector<std::wstring>& vecArgs, std::wstring& strCmdLine);
};

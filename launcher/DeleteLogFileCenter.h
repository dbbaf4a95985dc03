#pragma once
// The daily clean-up of old log files in the program's Log folder.
#include <string>

#include <windows.h>

#include "Thread.h"

// One pass over a folder: deletes, there and in every sub-folder, each regular file matching the
// pattern whose last-write time lies between the two bounds (both included, UTC file times), and
// removes the folders that end up empty, the folder itself included. Symbolic links are neither
// followed nor deleted, and folders whose names begin with '.' are left alone, so nothing outside
// the folder is touched. The texts are trimmed; an empty one sets the message and returns false.
bool DeleteDirAsRecursionByModifyTimeEx(std::wstring& strMessage, std::wstring strFindPath,
                                        std::wstring strFileName, FILETIME ftOldest, FILETIME ftNewest);

// The age window of a clean-up pass: files older than 7 days and at most 3650 days old are deleted.
void GetOldLogFileBounds(const FILETIME& ftNow, FILETIME* pftOldest, FILETIME* pftNewest);

class CDeleteLogFileCenter : public CThread {
public:
    // The one object, created on first use; never destroyed.
    static CDeleteLogFileCenter* GetInstance();

    // One pass over the program's Log folder, against the current UTC time.
    void DeleteOldLogFile();
    // Ends the daily loop: wakes its wait and waits for a pass that is running to finish.
    void Shutdown();

protected:
    // A pass at once, then one every 24 hours until Shutdown.
    void LoopProcess() override;

private:
    CDeleteLogFileCenter();
    ~CDeleteLogFileCenter() override;

    HANDLE m_hWake; // manual reset: set once, by Shutdown
};

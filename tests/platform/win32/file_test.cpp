// Files and folders of the Win32 stand-in: dispositions, share modes, read-only files, copies and moves,
// folders, the CRT opens, access tests and the temporary folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "TempDir.h"
#include "win32/errors.h"
#include "win32/file.h"
#include "win32/handles.h"

namespace {
using testing_support::TempDir;

std::wstring Wide(const std::filesystem::path& p) {
    return p.wstring();
}

int FdOf(HANDLE h) {
    return static_cast<int>(reinterpret_cast<intptr_t>(h) / 4 - 1);
}

mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st;
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

class FileTest : public ::testing::Test {
public: // the case tables call these through a FileTest reference
    std::wstring Path(const std::string& name) const { return Wide(dir / name); }
    HANDLE Open(const std::string& name, DWORD access, DWORD share, DWORD disposition) const {
        return CreateFileW(Path(name).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

    TempDir dir;
};

TEST_F(FileTest, DispositionsCreateTruncateAndReportExistingFiles) {
    struct Case {
        DWORD disposition;
        bool existsBefore;
        bool opens;
        DWORD error;
        std::optional<std::string> contentAfter; // nullopt: no file
    };
    const std::vector<Case> cases = {
        {CREATE_NEW, false, true, 0, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, 0, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, std::nullopt},
        {OPEN_EXISTING, true, true, 0, "old"},
        {OPEN_ALWAYS, false, true, 0, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, std::nullopt},
        {TRUNCATE_EXISTING, true, true, 0, ""},
        {0, true, false, ERROR_INVALID_PARAMETER, "old"},
        {6, true, false, ERROR_INVALID_PARAMETER, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("disposition " + std::to_string(c.disposition) +
                     (c.existsBefore ? " existing" : " new"));
        std::filesystem::remove(dir / "f");
        if (c.existsBefore) dir.Write("f", "old");
        SetLastError(12345);
        HANDLE h = Open("f", GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.error);
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(h));
        }
        EXPECT_EQ(Exists("f"), c.contentAfter.has_value());
        if (c.contentAfter) {
            EXPECT_EQ(dir.Read("f"), *c.contentAfter);
        }
    }
}

TEST_F(FileTest, MissingFolderOnTheWayIsPathNotFound) {
    EXPECT_EQ(Open("no/f", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    dir.Write("file", "x");
    EXPECT_EQ(Open("file/f", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileTest, ShareModesConflictInsideTheProcessUntilTheFirstHandleCloses) {
    struct Case {
        const char* name;
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool conflict;
    };
    const DWORD R = GENERIC_READ, W = GENERIC_WRITE, SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
    const std::vector<Case> cases = {
        {"exclusive reader blocks a sharing reader", R, 0, R, SR | SW, true},
        {"sharing readers", R, SR, R, SR, false},
        {"reader not sharing write blocks a writer", R, SR, W, SR | SW, true},
        {"second denies the first's write", W, SR | SW, R, SR, true},
        {"writer and reader sharing both", W, SR | SW, R, SR | SW, false},
        {"runner's output file, then an exclusive size query", W, SR | SW, R, 0, true},
        {"query-only open takes no part", 0, 0, R, 0, false},
        {"query-only open after an exclusive one", R, 0, 0, 0, false},
    };
    dir.Write("f", "data");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HANDLE first = Open("f", c.firstAccess, c.firstShare, OPEN_EXISTING);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = Open("f", c.secondAccess, c.secondShare, OPEN_EXISTING);
        if (c.conflict) {
            EXPECT_EQ(second, INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        } else {
            EXPECT_NE(second, INVALID_HANDLE_VALUE);
            CloseHandle(second);
        }
        EXPECT_TRUE(CloseHandle(first));
        second = Open("f", c.secondAccess, c.secondShare, OPEN_EXISTING);
        EXPECT_NE(second, INVALID_HANDLE_VALUE);
        CloseHandle(second);
    }
}

TEST_F(FileTest, ShareConflictLeavesAnExistingFileUntruncated) {
    dir.Write("f", "keep");
    HANDLE reader = Open("f", GENERIC_READ, 0, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open("f", GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(dir.Read("f"), "keep");
    CloseHandle(reader);
}

TEST_F(FileTest, DeleteAndMoveOfAnOpenFileNeedShareDelete) {
    dir.Write("f", "x");
    HANDLE h = Open("f", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileW(Path("f").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(MoveFileExW(Path("f").c_str(), Path("g").c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(h);

    h = Open("f", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(DeleteFileW(Path("f").c_str()));
    EXPECT_FALSE(Exists("f"));
    CloseHandle(h);
}

TEST_F(FileTest, ReadOnlyFileIsDeletedOnlyAfterAttributesAreNormal) {
    dir.Write("log.data", "x");
    ASSERT_EQ(chmod((dir / "log.data").c_str(), 0444), 0);
    EXPECT_EQ(GetFileAttributesW(Path("log.data").c_str()), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(DeleteFileW(Path("log.data").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(Exists("log.data"));

    EXPECT_TRUE(SetFileAttributesW(Path("log.data").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(ModeOf(dir / "log.data"), 0644u);
    EXPECT_EQ(GetFileAttributesW(Path("log.data").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFileW(Path("log.data").c_str()));
    EXPECT_FALSE(Exists("log.data"));
}

TEST_F(FileTest, ReadOnlyFileRefusesEveryChange) {
    struct Case {
        const char* name;
        BOOL (*change)(const FileTest&);
    };
    const std::vector<Case> cases = {
        {"open for writing",
         [](const FileTest& t) -> BOOL {
             HANDLE h = t.Open("ro", GENERIC_WRITE, 0, OPEN_EXISTING);
             return h != INVALID_HANDLE_VALUE && CloseHandle(h);
         }},
        {"create always",
         [](const FileTest& t) -> BOOL {
             HANDLE h = t.Open("ro", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
             return h != INVALID_HANDLE_VALUE && CloseHandle(h);
         }},
        {"delete", [](const FileTest& t) { return DeleteFileW(t.Path("ro").c_str()); }},
        {"copy over it",
         [](const FileTest& t) { return CopyFileW(t.Path("src").c_str(), t.Path("ro").c_str(), FALSE); }},
        {"move over it",
         [](const FileTest& t) {
             return MoveFileExW(t.Path("src").c_str(), t.Path("ro").c_str(), MOVEFILE_REPLACE_EXISTING);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("src", "new");
        std::filesystem::remove(dir / "ro");
        dir.Write("ro", "old");
        ASSERT_EQ(chmod((dir / "ro").c_str(), 0444), 0);
        EXPECT_FALSE(c.change(*this));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(dir.Read("ro"), "old");
    }
}

TEST_F(FileTest, AttributesOfFoldersAndMissingPaths) {
    std::filesystem::create_directory(dir / "sub");
    EXPECT_EQ(GetFileAttributesW(Path("sub").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(Path("none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesW(Path("none/x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(PathFileExistsW(Path("sub").c_str()));
    EXPECT_FALSE(PathFileExistsW(Path("none").c_str()));
}

TEST_F(FileTest, ReadWriteSeekAndTruncate) {
    HANDLE h = Open("f", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_END), 6u);
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(std::string(buffer, n), "world");
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr)); // at the end: success, nothing read
    EXPECT_EQ(n, 0u);

    EXPECT_EQ(SetFilePointer(h, 5, nullptr, FILE_BEGIN), 5u);
    EXPECT_TRUE(SetEndOfFile(h));
    EXPECT_EQ(GetFileSize(h, nullptr), 5u);
    LARGE_INTEGER size{};
    EXPECT_TRUE(GetFileSizeEx(h, &size));
    EXPECT_EQ(size.QuadPart, 5);
    EXPECT_TRUE(FlushFileBuffers(h));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(dir.Read("f"), "hello");
}

TEST_F(FileTest, SizesAndPositionsBeyondFourGigabytesUseTheHighPart) {
    HANDLE h = Open("big", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER to{}, at{};
    to.QuadPart = (5LL << 30) + 7; // sparse
    ASSERT_TRUE(SetFilePointerEx(h, to, &at, FILE_BEGIN));
    EXPECT_EQ(at.QuadPart, to.QuadPart);
    ASSERT_TRUE(SetEndOfFile(h));

    DWORD high = 0;
    EXPECT_EQ(GetFileSize(h, &high), (1u << 30) + 7);
    EXPECT_EQ(high, 1u);
    EXPECT_EQ(GetLastError(), 0u);

    // The low part 0xFFFFFFFF is a position, told from a failure by the last error.
    LONG moveHigh = 0;
    EXPECT_EQ(SetFilePointer(h, -1, &moveHigh, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(moveHigh, 0);
    EXPECT_EQ(GetLastError(), 0u);
    moveHigh = 1;
    EXPECT_EQ(SetFilePointer(h, 2, &moveHigh, FILE_BEGIN), 2u);
    EXPECT_EQ(moveHigh, 1);
    CloseHandle(h);
}

TEST_F(FileTest, HandleErrors) {
    dir.Write("f", "abc");
    HANDLE reader = Open("f", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    HANDLE writer = Open("f", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    char buffer[4];
    DWORD n = 99;
    EXPECT_FALSE(ReadFile(writer, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(WriteFile(reader, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(SetEndOfFile(reader));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    EXPECT_EQ(SetFilePointer(reader, 2, nullptr, FILE_BEGIN), 2u);
    EXPECT_EQ(SetFilePointer(reader, -3, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SetFilePointer(reader, 0, nullptr, FILE_CURRENT), 2u);
    EXPECT_EQ(SetFilePointer(reader, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    EXPECT_TRUE(CloseHandle(reader));
    EXPECT_TRUE(CloseHandle(writer));
    EXPECT_FALSE(CloseHandle(reader));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ReadFile(reader, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FileTest, HandleValueNamesItsDescriptorAndInheritanceFollowsTheAttributes) {
    struct Case {
        const char* name;
        std::optional<BOOL> inherit; // nullopt: no security attributes
        bool closeOnExec;
    };
    const std::vector<Case> cases = {{"no attributes", std::nullopt, true},
                                     {"not inheritable", FALSE, true},
                                     {"inheritable", TRUE, false}};
    dir.Write("f", "x");
    struct stat file;
    ASSERT_EQ(stat((dir / "f").c_str(), &file), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, c.inherit.value_or(FALSE)};
        HANDLE h = CreateFileW(Path("f").c_str(), GENERIC_READ, FILE_SHARE_READ, c.inherit ? &sa : nullptr,
                               OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        ASSERT_EQ(reinterpret_cast<intptr_t>(h) % 4, 0);
        int fd = FdOf(h);
        struct stat st;
        ASSERT_EQ(fstat(fd, &st), 0);
        EXPECT_EQ(st.st_ino, file.st_ino);
        EXPECT_EQ((fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0, c.closeOnExec);
        EXPECT_TRUE(CloseHandle(h));
        EXPECT_EQ(fcntl(fd, F_GETFD), -1); // the descriptor went with the last reference
    }
}

TEST_F(FileTest, CopyKeepsContentsModeAndTime) {
    dir.Write("src", "payload");
    ASSERT_EQ(chmod((dir / "src").c_str(), 0750), 0);
    const struct timespec times[2] = {{1600000000, 0}, {1600000000, 500}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "src").c_str(), times, 0), 0);

    EXPECT_TRUE(CopyFileW(Path("src").c_str(), Path("dst").c_str(), TRUE));
    EXPECT_EQ(dir.Read("dst"), "payload");
    EXPECT_EQ(ModeOf(dir / "dst"), 0750u);
    struct stat st;
    ASSERT_EQ(stat((dir / "dst").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1600000000);

    dir.Write("dst", "other");
    EXPECT_FALSE(CopyFileW(Path("src").c_str(), Path("dst").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(dir.Read("dst"), "other");
    EXPECT_TRUE(CopyFileW(Path("src").c_str(), Path("dst").c_str(), FALSE));
    EXPECT_EQ(dir.Read("dst"), "payload");

    EXPECT_FALSE(CopyFileW(Path("src").c_str(), Path("src").c_str(), FALSE));
    EXPECT_EQ(dir.Read("src"), "payload");
    EXPECT_FALSE(CopyFileW(Path("none").c_str(), Path("dst2").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(Exists("dst2"));
}

TEST_F(FileTest, MoveHonoursAnExistingDestination) {
    struct Case {
        const char* name;
        bool destinationExists;
        DWORD flags;
        bool moves;
        DWORD error;
    };
    const std::vector<Case> cases = {
        {"new destination", false, 0, true, 0},
        {"existing destination", true, 0, false, ERROR_ALREADY_EXISTS},
        {"existing destination, copy allowed", true, MOVEFILE_COPY_ALLOWED, false, ERROR_ALREADY_EXISTS},
        {"existing destination replaced", true, MOVEFILE_REPLACE_EXISTING, true, 0},
        {"unknown flag", false, 0x4, false, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "dst");
        dir.Write("src", "new");
        ASSERT_EQ(chmod((dir / "src").c_str(), 0700), 0);
        if (c.destinationExists) dir.Write("dst", "old");
        EXPECT_EQ(MoveFileExW(Path("src").c_str(), Path("dst").c_str(), c.flags), c.moves ? TRUE : FALSE);
        if (!c.moves) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        EXPECT_EQ(Exists("src"), !c.moves);
        if (c.moves) {
            EXPECT_EQ(dir.Read("dst"), "new");
            EXPECT_EQ(ModeOf(dir / "dst"), 0700u);
        } else if (c.destinationExists) {
            EXPECT_EQ(dir.Read("dst"), "old");
        }
    }
    EXPECT_FALSE(MoveFileExW(Path("none").c_str(), Path("x").c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    dir.Write("src", "new");
    EXPECT_FALSE(MoveFileExW(Path("src").c_str(), Path("no/x").c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(MoveFileW(Path("src").c_str(), Path("renamed").c_str()));
    EXPECT_EQ(dir.Read("renamed"), "new");
}

TEST_F(FileTest, MoveAcrossFileSystemsCopiesOnlyWhenAllowed) {
    // /dev/shm is a tmpfs, the test folder lives on the disk.
    struct stat here, shm;
    ASSERT_EQ(stat(dir.str().c_str(), &here), 0);
    ASSERT_EQ(stat("/dev/shm", &shm), 0);
    ASSERT_NE(here.st_dev, shm.st_dev) << "the test needs /dev/shm on another file system";
    const std::string target = "/dev/shm/win32-file-test-" + std::to_string(getpid());
    const std::wstring targetW(target.begin(), target.end());

    dir.Write("tool", "#!/bin/sh\n");
    ASSERT_EQ(chmod((dir / "tool").c_str(), 0755), 0);
    EXPECT_FALSE(MoveFileExW(Path("tool").c_str(), targetW.c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SAME_DEVICE));
    EXPECT_TRUE(Exists("tool"));

    EXPECT_TRUE(MoveFileExW(Path("tool").c_str(), targetW.c_str(), MOVEFILE_COPY_ALLOWED));
    EXPECT_FALSE(Exists("tool"));
    EXPECT_EQ(ModeOf(target), 0755u);

    dir.Write("tool", "second");
    EXPECT_FALSE(MoveFileExW(Path("tool").c_str(), targetW.c_str(), MOVEFILE_COPY_ALLOWED));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(MoveFileExW(Path("tool").c_str(), targetW.c_str(),
                            MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(Exists("tool"));
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(target, ec), 6u);
    std::filesystem::remove(target, ec);
}

TEST_F(FileTest, CreateDirectoryMakesOneLevel) {
    struct Case {
        const char* name;
        bool created;
        DWORD error;
    };
    const mode_t oldMask = umask(022);
    std::filesystem::create_directory(dir / "there");
    const std::vector<Case> cases = {
        {"new", true, 0},
        {"there", false, ERROR_ALREADY_EXISTS},
        {"missing/child", false, ERROR_PATH_NOT_FOUND},
        {"trailing/", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreateDirectoryW(Path(c.name).c_str(), nullptr), c.created ? TRUE : FALSE);
        if (c.created) {
            EXPECT_EQ(ModeOf(dir / c.name), 0755u);
        } else {
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
    umask(oldMask);
}

TEST_F(FileTest, RemoveDirectoryRemovesOnlyEmptyFolders) {
    std::filesystem::create_directories(dir / "full/inner");
    std::filesystem::create_directory(dir / "empty");
    dir.Write("file", "x");
    struct Case {
        const char* name;
        bool removed;
        DWORD error;
    };
    const std::vector<Case> cases = {
        {"full", false, ERROR_DIR_NOT_EMPTY},
        {"file", false, ERROR_DIRECTORY},
        {"none", false, ERROR_FILE_NOT_FOUND},
        {"empty", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RemoveDirectoryW(Path(c.name).c_str()), c.removed ? TRUE : FALSE);
        if (!c.removed) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        EXPECT_EQ(Exists(c.name), !c.removed && c.error != ERROR_FILE_NOT_FOUND);
    }
}

TEST_F(FileTest, BackslashesAndRelativePathsResolveAgainstTheCurrentFolder) {
    wchar_t saved[4096];
    ASSERT_GT(GetCurrentDirectoryW(4096, saved), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(Wide(dir.path()).c_str()));
    wchar_t cwd[4096];
    EXPECT_EQ(GetCurrentDirectoryW(4096, cwd), dir.wstr().size());
    EXPECT_EQ(std::wstring(cwd), dir.wstr());
    EXPECT_EQ(GetCurrentDirectoryW(3, cwd), dir.wstr().size() + 1); // too small: the size needed

    EXPECT_TRUE(CreateDirectoryW(L"sub", nullptr));
    HANDLE h = CreateFileW(L"sub\\a.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_TRUE(std::filesystem::exists(dir / "sub/a.txt"));
    EXPECT_EQ(GetFileAttributesW((dir.wstr() + L"\\sub\\a.txt").c_str()), FILE_ATTRIBUTE_NORMAL);

    wchar_t full[MAX_PATH];
    LPWSTR part = nullptr;
    DWORD n = GetFullPathNameW(L"sub\\..\\sub\\.\\a.txt", MAX_PATH, full, &part);
    EXPECT_EQ(std::wstring(full), dir.wstr() + L"/sub/a.txt");
    EXPECT_EQ(n, wcslen(full));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(std::wstring(part), L"a.txt");
    EXPECT_EQ(GetFullPathNameW(L"sub\\", MAX_PATH, full, &part), dir.wstr().size() + 5);
    EXPECT_EQ(std::wstring(full), dir.wstr() + L"/sub/");
    EXPECT_EQ(part, nullptr);

    EXPECT_FALSE(SetCurrentDirectoryW(L"sub\\a.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    ASSERT_TRUE(SetCurrentDirectoryW(saved));
}

TEST_F(FileTest, DeviceNamesAreNeverFiles) {
    for (const wchar_t* name : {L"\\\\.\\PHYSICALDRIVE0", L"\\\\.\\D:", L"//./CDROM0"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        EXPECT_EQ(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        EXPECT_EQ(GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(_waccess(name, 0), -1);
    }
    EXPECT_FALSE(std::filesystem::exists("/D:"));
}

TEST_F(FileTest, AccessModes) {
    dir.Write("rw", "x");
    dir.Write("ro", "x");
    ASSERT_EQ(chmod((dir / "ro").c_str(), 0444), 0);
    struct Case {
        const char* name;
        int mode;
        int errorNumber; // 0: accessible
    };
    const std::vector<Case> cases = {
        {"rw", 0, 0},        {"rw", 2, 0},        {"rw", 4, 0},      {"rw", 6, 0},
        {"ro", 0, 0},        {"ro", 2, EACCES},   {"ro", 4, 0},      {"ro", 6, EACCES},
        {"none", 0, ENOENT}, {"none", 4, ENOENT}, {"rw", 1, EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(c.mode));
        errno = 0;
        EXPECT_EQ(_waccess(Path(c.name).c_str(), c.mode), c.errorNumber ? -1 : 0);
        if (c.errorNumber) {
            EXPECT_EQ(errno, c.errorNumber);
        }
        EXPECT_EQ(_waccess_s(Path(c.name).c_str(), c.mode), c.errorNumber);
        const std::string narrow = dir.str() + "\\" + c.name;
        EXPECT_EQ(_access(narrow.c_str(), c.mode), c.errorNumber ? -1 : 0);
    }
}

TEST_F(FileTest, CrtOpensTakeStoredPathsAndWindowsModes) {
    const std::wstring path = dir.wstr() + L"\\crt.txt";
    FILE* f = _wfopen(path.c_str(), L"wt");
    ASSERT_NE(f, nullptr);
    EXPECT_NE(fcntl(fileno(f), F_GETFD) & FD_CLOEXEC, 0);
    fputs("line\r\n", f);
    fclose(f);
    f = _wfsopen(path.c_str(), L"a", _SH_DENYNO);
    ASSERT_NE(f, nullptr);
    fputs("more\n", f);
    fclose(f);
    EXPECT_EQ(dir.Read("crt.txt"), "line\r\nmore\n"); // text mode writes bytes unchanged

    EXPECT_EQ(_wfopen_s(&f, path.c_str(), L"rb"), 0);
    ASSERT_NE(f, nullptr);
    char buffer[32] = {};
    EXPECT_EQ(fread(buffer, 1, sizeof buffer, f), 11u);
    fclose(f);

    struct Refusal {
        const char* name;
        FILE* (*open)(const TempDir&);
        int errorNumber;
    };
    const std::vector<Refusal> refusals = {
        {"unknown mode", [](const TempDir& d) { return _wfopen((d.wstr() + L"/x").c_str(), L"rq"); }, EINVAL},
        {"sharing flag other than deny-none",
         [](const TempDir& d) { return _wfsopen((d.wstr() + L"/crt.txt").c_str(), L"rb", 0x10); }, EINVAL},
        {"missing file", [](const TempDir& d) { return _wfopen((d.wstr() + L"/none").c_str(), L"rb"); },
         ENOENT},
        {"folder", [](const TempDir& d) { return _wfopen(d.wstr().c_str(), L"rb"); }, EACCES},
        {"device name", [](const TempDir&) { return _wfopen(L"\\\\.\\D:", L"rb"); }, ENOENT},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        errno = 0;
        EXPECT_EQ(r.open(dir), nullptr);
        EXPECT_EQ(errno, r.errorNumber);
    }
    EXPECT_FALSE(Exists("x"));

    f = reinterpret_cast<FILE*>(1);
    EXPECT_EQ(_wfopen_s(&f, (dir.wstr() + L"/none").c_str(), L"rb"), ENOENT);
    EXPECT_EQ(f, nullptr);
    const std::string narrow = dir.str() + "\\narrow.bin";
    EXPECT_EQ(fopen_s(&f, narrow.c_str(), "wb"), 0);
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_TRUE(Exists("narrow.bin"));
}

TEST_F(FileTest, TempFileNames) {
    wchar_t name[MAX_PATH];
    const std::wstring folder = dir.wstr() + L"\\";
    UINT unique = GetTempFileNameW(folder.c_str(), L"korvane", 0, name);
    ASSERT_NE(unique, 0u);
    const std::wstring created(name);
    EXPECT_EQ(created.rfind(dir.wstr() + L"/kor", 0), 0u);
    EXPECT_EQ(created.substr(created.size() - 4), L".TMP");
    EXPECT_TRUE(std::filesystem::exists(created));

    EXPECT_EQ(GetTempFileNameW(dir.wstr().c_str(), L"ab", 0x12AF, name), 0x12AFu);
    EXPECT_EQ(std::wstring(name), dir.wstr() + L"/ab12AF.TMP");
    EXPECT_FALSE(std::filesystem::exists(name)); // a given number only names the file
}

TEST(PathAddBackslash, AppendsTheSeparatorOnce) {
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
    for (const auto& c : std::vector<Case>{
             {L"/opt/k", L"/opt/k/"}, {L"/opt/k/", L"/opt/k/"}, {L"D:\\App\\", L"D:\\App\\"}, {L"", L""}}) {
        wchar_t buffer[MAX_PATH];
        wcscpy(buffer, c.in);
        LPWSTR end = PathAddBackslashW(buffer);
        EXPECT_EQ(std::wstring(buffer), c.out);
        EXPECT_EQ(end, buffer + wcslen(buffer));
    }
    wchar_t full[MAX_PATH];
    std::wstring longest(MAX_PATH - 1, L'a');
    wcscpy(full, longest.c_str());
    EXPECT_EQ(PathAddBackslashW(full), nullptr);
    EXPECT_EQ(std::wstring(full), longest);
}

class TempPathTest : public ::testing::Test {
protected:
    TempPathTest() {
        if (const char* t = std::getenv("TMPDIR")) saved = t;
        platform::test::SetTempFolderBase(base.str().c_str());
    }
    ~TempPathTest() override {
        if (saved)
            setenv("TMPDIR", saved->c_str(), 1);
        else
            unsetenv("TMPDIR");
        platform::test::SetTempFolderBase(nullptr);
    }
    std::wstring Get() {
        wchar_t buffer[MAX_PATH];
        DWORD n = GetTempPathW(MAX_PATH, buffer);
        if (n == 0 || n >= MAX_PATH) return L"<failed " + std::to_wstring(GetLastError()) + L">";
        EXPECT_EQ(n, wcslen(buffer));
        return buffer;
    }
    std::string Fallback() const { return base.str() + "/win32-" + std::to_string(getuid()) + "-tmp"; }

    TempDir base;
    std::optional<std::string> saved;
};

TEST_F(TempPathTest, AbsoluteTmpdirWinsAndEndsWithASeparator) {
    setenv("TMPDIR", "/var/tmp/k", 1);
    EXPECT_EQ(Get(), L"/var/tmp/k/");
    setenv("TMPDIR", "/var/tmp/k/", 1);
    EXPECT_EQ(Get(), L"/var/tmp/k/");
    wchar_t small[4] = L"abc";
    EXPECT_EQ(GetTempPathW(4, small), 12u); // the size needed, terminator included
    EXPECT_EQ(std::wstring(small), L"abc");
}

TEST_F(TempPathTest, WithoutUsableTmpdirThePrivateFallbackIsMade) {
    for (const char* value : {static_cast<const char*>(nullptr), "relative/tmp", ""}) {
        SCOPED_TRACE(value ? value : "(unset)");
        if (value)
            setenv("TMPDIR", value, 1);
        else
            unsetenv("TMPDIR");
        std::string expected = Fallback() + "/";
        EXPECT_EQ(Get(), std::wstring(expected.begin(), expected.end()));
        struct stat st;
        ASSERT_EQ(lstat(Fallback().c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

TEST_F(TempPathTest, FallbackPlantedByOthersIsRefused) {
    unsetenv("TMPDIR");
    std::filesystem::create_directory(base / "elsewhere");
    ASSERT_EQ(symlink((base / "elsewhere").c_str(), Fallback().c_str()), 0);
    EXPECT_EQ(Get(), L"<failed 5>");
    ASSERT_EQ(unlink(Fallback().c_str()), 0);

    ASSERT_EQ(mkdir(Fallback().c_str(), 0755), 0); // others could put files into it
    ASSERT_EQ(chmod(Fallback().c_str(), 0755), 0);
    EXPECT_EQ(Get(), L"<failed 5>");
    ASSERT_EQ(rmdir(Fallback().c_str()), 0);

    std::ofstream(Fallback()) << "x";
    EXPECT_EQ(Get(), L"<failed 5>");
}

} // namespace

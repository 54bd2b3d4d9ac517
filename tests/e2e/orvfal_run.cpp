/*
 * Starts a program in a temporary folder, feeds it a script and a control.ini, and hands back its
 * output, exit code and pictures as plain RGB words. The constructor makes the folder, and its
 * path underlies each file name the class builds. Settings have to be written before Run or Start,
 * which both write the script, build one argument list and fork into ExecRun. Run collects output
 * through a pipe and waits for the end, while Start returns at once and leaves the waiting to its
 * caller.
 */
#include "tests/e2e/orvfal_run.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

int Picture::Count(uint32_t rgb) const {
    int count = 0;
    for (uint32_t p : pixels)
        count += p == rgb ? 1 : 0;
    return count;
}

bool WritePng(const std::string& file, const Picture& picture) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a write error by jumping back here with a non-zero value, so the file and
    // both structs are released in this one place.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row((size_t)picture.width * 3);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            uint32_t p = picture.At(x, y);
            // The word 0x123456 goes out as the bytes 0x12, 0x34, 0x56; each cast keeps only the
            // low eight bits.
            row[(size_t)x * 3] = (png_byte)(p >> 16);
            row[(size_t)x * 3 + 1] = (png_byte)(p >> 8);
            row[(size_t)x * 3 + 2] = (png_byte)p;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only on closing, so a failure here also means the picture
    // was not written.
    return std::fclose(out) == 0;
}

// The fields are filled in only after the whole decode succeeds, so a missing or broken file gives
// a picture whose Valid() is false.
Picture ReadPng(const std::string& file) {
    Picture picture;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return picture;
    image.format = PNG_FORMAT_BGRA; // little-endian words 0xAARRGGBB
    std::vector<uint32_t> pixels((size_t)image.width * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return picture;
    }
    // Opaque green arrives as 0xFF00FF00; without clearing the alpha byte it would never equal the
    // 0x0000FF00 that tests count.
    for (uint32_t& p : pixels)
        p &= 0x00FFFFFFu;
    picture.width = (int)image.width;
    picture.height = (int)image.height;
    picture.pixels = std::move(pixels);
    return picture;
}

SaverRun::SaverRun() {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/orvfal-e2e-XXXXXX";
    const char* made = mkdtemp(pattern);
    folder_ = made != nullptr ? made : "";
    std::string windows = WindowsDir();
    mkdir(windows.c_str(), 0700);
}

SaverRun::~SaverRun() {
    if (!folder_.empty()) {
        std::string command = "rm -rf '" + folder_ + "'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", folder_.c_str());
    }
}

void SaverRun::WriteControlIni(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on file before a run
    // can start.
    std::ofstream(WindowsDir() + "/control.ini") << text;
}

std::string SaverRun::ReadControlIni() const {
    std::ifstream in(WindowsDir() + "/control.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string SaverRun::WritePlainDesktop(int width, int height, uint32_t rgb) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign((size_t)width * height, rgb);
    std::string file = Path("desktop.png");
    WritePng(file, picture);
    return file;
}

std::vector<std::string> SaverRun::Arguments(const std::string& scriptFile,
                                             const std::vector<std::string>& hostOptions,
                                             const std::vector<std::string>& commandLine) const {
    std::vector<std::string> args = {ORVFAL_BINARY, "--headless", "--windows-dir",
                                     WindowsDir(),  "--script",   scriptFile};
    args.insert(args.end(), hostOptions.begin(), hostOptions.end());
    // Host options must stay before this separator and the saver's own arguments, such as /s,
    // after it.
    args.push_back("--");
    args.insert(args.end(), commandLine.begin(), commandLine.end());
    return args;
}

namespace {

[[noreturn]] void ExecRun(const std::string& folder, const std::vector<std::string>& args) {
    // Relative names in a script, such as first.png, land in the scratch folder because of this,
    // where Path() finds them.
    if (chdir(folder.c_str()) != 0)
        _exit(126);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // execv needs the null end mark; the other pointers borrow from args, which must stay
    // unchanged until the call.
    argv.push_back(nullptr);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1); // instance locks of this run's own
    execv(argv[0], argv.data());
    // _exit skips the exit handlers and stdio buffers copied from the test process by fork.
    _exit(127);
}

} // namespace

int SaverRun::Start(const std::string& scriptName, const std::string& script,
                    const std::vector<std::string>& hostOptions,
                    const std::vector<std::string>& commandLine, const std::string& logName) const {
    std::string scriptFile = Path(scriptName);
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args = Arguments(scriptFile, hostOptions, commandLine);
    std::string log = Path(logName);
    pid_t child = fork();
    if (child == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        ExecRun(folder_, args);
    }
    // The caller has to reap this id with waitpid; it is -1 when fork failed.
    return (int)child;
}

RunResult SaverRun::Run(const std::string& script, const std::vector<std::string>& hostOptions,
                        const std::vector<std::string>& commandLine) const {
    std::string scriptFile = Path("run.script");
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args = Arguments(scriptFile, hostOptions, commandLine);

    int pipeFds[2];
    RunResult result;
    if (pipe(pipeFds) != 0)
        return result;
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        ExecRun(folder_, args);
    }
    // While the parent held a write end, read would never report the end of the output.
    close(pipeFds[1]);
    // A run that hangs is a failure, not a stuck test suite.
    const int limitMs = 60000;
    int waitedMs = 0;
    char buffer[4096];
    for (;;) {
        pollfd fd = {pipeFds[0], POLLIN, 0};
        int ready = poll(&fd, 1, 100);
        if (ready > 0) {
            // A closed pipe also wakes poll, and read then returns 0 once the remaining output is
            // drained.
            ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            result.output.append(buffer, (size_t)n);
        } else {
            // Only rounds without output count, and output does not reset the sum: 600 of them
            // reach the limit.
            waitedMs += 100;
            if (waitedMs >= limitMs) {
                kill(child, SIGKILL);
                result.output += "\n[killed after 60 s]";
                break;
            }
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Death by a signal is told apart from a normal exit: SIGKILL, number 9, gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

} // namespace e2e

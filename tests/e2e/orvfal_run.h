// Runs the orvfal binary headless in a scratch folder of its own: a Windows directory with a
// control.ini, a script, a desktop picture, and the screenshots the script takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, rows top to bottom
    bool Valid() const { return width > 0 && height > 0; }
    uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
    // How many pixels have exactly this colour.
    int Count(uint32_t rgb) const;
};

bool WritePng(const std::string& file, const Picture& picture);
Picture ReadPng(const std::string& file);

struct RunResult {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

class SaverRun {
  public:
    SaverRun();  // makes the scratch folder
    ~SaverRun(); // removes it

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    std::string WindowsDir() const { return Path("windows"); }

    // control.ini in the Windows directory, written as it stands.
    void WriteControlIni(const std::string& text);
    std::string ReadControlIni() const;
    // A desktop picture of one colour, 0x00RRGGBB.
    std::string WritePlainDesktop(int width, int height, uint32_t rgb);

    // orvfal --headless --windows-dir ... --script ... [hostOptions] commandLine
    RunResult Run(const std::string& script, const std::vector<std::string>& hostOptions,
                  const std::vector<std::string>& commandLine) const;

    // The same run started in the background, its output into `logName`; the process id.
    int Start(const std::string& scriptName, const std::string& script,
              const std::vector<std::string>& hostOptions,
              const std::vector<std::string>& commandLine, const std::string& logName) const;

  private:
    std::vector<std::string> Arguments(const std::string& scriptFile,
                                       const std::vector<std::string>& hostOptions,
                                       const std::vector<std::string>& commandLine) const;
    std::string folder_;
};

} // namespace e2e

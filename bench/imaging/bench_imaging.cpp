// Times cImage::Load on a JPEG against libjpeg-turbo's own djpeg on the same file.
//   bench_imaging [file.jpg]
// Without a file it encodes a 1920 x 1080 test picture of its own. Both sides are timed as
// wall-clock time, interleaved over several rounds; the medians are compared.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "jpeg_writer.h"
#include "support/median.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 9;
constexpr int kRunsPerRound = 5;

void WriteTestJpeg(const std::string& path, int width, int height) {
  std::vector<unsigned char> bytes = EncodeTestJpeg(width, height, JpegOptions{});
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    std::exit(1);
  std::fclose(file);
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double TimeLoad(const std::string& path) {
  auto start = Clock::now();
  cImage image;
  image.Load(0, IMAGE_JPEG, path);
  return Milliseconds(Clock::now() - start);
}

// djpeg decodes the whole file and writes its PPM output to /dev/null; the time runs from
// starting the process to its exit, so it includes djpeg's own start-up.
double TimeDjpeg(const std::string& path) {
  std::vector<std::string> words = {"djpeg", "-outfile", "/dev/null", path};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  auto start = Clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, argv.data(), environ) != 0) {
    std::perror("djpeg");
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  double ms = Milliseconds(Clock::now() - start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "djpeg failed\n");
    std::exit(1);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bench_imaging-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string path = argc > 1 ? argv[1] : (dir / "test.jpg").string();
  if (argc <= 1) WriteTestJpeg(path, 1920, 1080);
  // djpeg's fixed cost, measured on a picture with almost nothing to decode.
  std::string tiny = (dir / "tiny.jpg").string();
  WriteTestJpeg(tiny, 8, 8);

  cImage probe;
  probe.Load(0, IMAGE_JPEG, path);
  std::printf("file %s: %d x %d, %ju bytes\n", path.c_str(), probe.header.biWidth,
              probe.header.biHeight, static_cast<std::uintmax_t>(std::filesystem::file_size(path)));

  std::vector<double> load, djpeg, startup;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<double> roundLoad, roundDjpeg;
    for (int run = 0; run < kRunsPerRound; ++run) {
      roundLoad.push_back(TimeLoad(path));
      roundDjpeg.push_back(TimeDjpeg(path));
      startup.push_back(TimeDjpeg(tiny));
    }
    std::printf("round %d: load %.2f ms, djpeg %.2f ms\n", round + 1, Median(roundLoad),
                Median(roundDjpeg));
    load.insert(load.end(), roundLoad.begin(), roundLoad.end());
    djpeg.insert(djpeg.end(), roundDjpeg.begin(), roundDjpeg.end());
  }
  std::filesystem::remove_all(dir);

  double loadMs = Median(load), djpegMs = Median(djpeg), startupMs = Median(startup);
  std::printf("median cImage::Load %.2f ms\n", loadMs);
  std::printf("median djpeg %.2f ms (of which start-up on an 8 x 8 picture %.2f ms)\n", djpegMs,
              startupMs);
  std::printf("ratio jpeg_load_vs_djpeg_with_startup %.3f\n", loadMs / djpegMs);
  // The last line compares against djpeg's decoding alone: its measured start-up removed. On a
  // busy machine the start-up can swamp a small picture's decoding, and then there is no such
  // figure to give.
  const double decodeMs = djpegMs - startupMs;
  if (decodeMs <= 0) {
    std::printf("no ratio jpeg_load_vs_djpeg: djpeg took %.2f ms, no more than its start-up\n",
                djpegMs);
    return 1;
  }
  std::printf("ratio jpeg_load_vs_djpeg %.3f\n", loadMs / decodeMs);
  return 0;
}

// Measures, in one run, how late the ticks of a 10 ms periodic timer arrive on the window
// thread over 10 s: the Timer module's multimedia timer service, then a plain SetTimer.
// Lateness is each tick's arrival against its place in the schedule (start + k x 10 ms),
// and against the previous tick + 10 ms (what one tick adds); mean, 99th percentile and
// maximum, in milliseconds, with the service's figures as a ratio of SetTimer's.
#include <windows.h>

#include "performance_clock.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "nlx/timer/multimedia_timer.h"
#include "nlx/timer/timer_service.h"

namespace {

constexpr int kIntervalMs = 10;
constexpr double kRunSeconds = 10.0;

double now() { return nlx::bench::performanceSeconds(); }

struct Figures {
  double mean = 0, p99 = 0, max = 0;
};

Figures figuresOf(std::vector<double> lateMs) {
  Figures f;
  if (lateMs.empty()) return f;
  for (double v : lateMs) f.mean += v;
  f.mean /= static_cast<double>(lateMs.size());
  std::sort(lateMs.begin(), lateMs.end());
  f.p99 = lateMs[std::min(lateMs.size() - 1, lateMs.size() * 99 / 100)];
  f.max = lateMs.back();
  return f;
}

// Tick arrival times from `start`, in seconds.
struct Run {
  double start = 0;
  std::vector<double> arrivals;
  bool done() const { return !arrivals.empty() && arrivals.back() - start >= kRunSeconds; }
  Figures againstSchedule() const {
    std::vector<double> late;
    for (size_t k = 0; k < arrivals.size(); ++k)
      late.push_back(std::max(0.0, (arrivals[k] - start) * 1000.0 - static_cast<double>(k + 1) * kIntervalMs));
    return figuresOf(late);
  }
  Figures againstPrevious() const {
    std::vector<double> late;
    double previous = start;
    for (double t : arrivals) {
      late.push_back(std::max(0.0, (t - previous) * 1000.0 - kIntervalMs));
      previous = t;
    }
    return figuresOf(late);
  }
};

class BenchTimer : public nlx::timer::MultimediaTimer {
 public:
  BenchTimer(nlx::timer::TimerService& service, Run& run) : MultimediaTimer(service, 0), run_(run) {}
  void onTick() override {
    run_.arrivals.push_back(now());
    if (run_.done()) PostQuitMessage(0);
  }

 private:
  Run& run_;
};

Run* g_setTimerRun = nullptr;
void CALLBACK setTimerTick(HWND, UINT, UINT_PTR, DWORD) {
  g_setTimerRun->arrivals.push_back(now());
  if (g_setTimerRun->done()) PostQuitMessage(0);
}

void runLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
}

void print(const char* what, const Figures& service, const Figures& plain) {
  const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::printf(
      "%-34s service mean %6.2f p99 %6.2f max %6.2f | SetTimer mean %6.2f p99 %6.2f max %6.2f | "
      "ratio mean %.3f p99 %.3f max %.3f\n",
      what, service.mean, service.p99, service.max, plain.mean, plain.p99, plain.max, ratio(service.mean, plain.mean),
      ratio(service.p99, plain.p99), ratio(service.max, plain.max));
}

}  // namespace

int main() {
  nlx::timer::TimerService service;
  if (!service.open(GetModuleHandleW(nullptr))) {
    std::printf("cannot open the timer service\n");
    return 1;
  }
  Run serviceRun;
  {
    BenchTimer timer(service, serviceRun);
    serviceRun.start = now();
    if (!timer.start(1, kIntervalMs, true)) {
      std::printf("the timer did not start\n");
      return 1;
    }
    runLoop();
  }
  service.close();

  Run plainRun;
  g_setTimerRun = &plainRun;
  plainRun.start = now();
  const UINT_PTR plain = SetTimer(nullptr, 0, kIntervalMs, &setTimerTick);
  runLoop();
  KillTimer(nullptr, plain);

  std::printf("10 ms periodic timer over %.0f s: %zu service ticks, %zu SetTimer ticks (lateness in ms)\n", kRunSeconds,
              serviceRun.arrivals.size(), plainRun.arrivals.size());
  print("late against the schedule", serviceRun.againstSchedule(), plainRun.againstSchedule());
  print("late against the previous tick", serviceRun.againstPrevious(), plainRun.againstPrevious());
  return 0;
}

#include "form_fixtures.h"

#include <cstring>

namespace nlx::test {

// A failed registration leaves the flag false, so the next call tries again.
void registerFormWindowClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &forms::Form::formWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"NLXFERN3WINDOW";
  registered = RegisterClassExW(&windowClass) != 0;
}

std::vector<uint8_t> tinyMovie(uint8_t version) {
  const uint8_t bytes[] = {'F', 'W', 'S', version, 0x11, 0, 0, 0, 0x00, 0x00, 0x0c, 0x01, 0x00, 0x40, 0x00, 0x00, 0x00};
  return std::vector<uint8_t>(bytes, bytes + sizeof bytes);
}

record::FormDefinition basicDefinition() {
  record::FormDefinition definition;
  definition.name = u"main";
  definition.x = 50;
  definition.y = 60;
  definition.width = 200;
  definition.height = 100;
  definition.showMinButton = definition.showMaxButton = definition.showSysButton = true;
  definition.popupFrame = false;
  definition.alpha = 255;
  definition.title = u"Test form";
  definition.setMovie(tinyMovie(9));
  return definition;
}

std::vector<uint8_t> bitmapFile(int width, int height, const std::vector<uint32_t>& pixels) {
  // Rows are padded to a multiple of 4 bytes: width 2 needs 6 bytes and gets 8. The padding stays
  // zero from the vector's fill.
  const int stride = (width * 3 + 3) & ~3;
  const uint32_t imageSize = static_cast<uint32_t>(stride * height);
  std::vector<uint8_t> file(54 + imageSize, 0);
  // Copies through memcpy because offsets such as 2 and 10 are not aligned for a 32-bit store.
  auto put32 = [&](size_t at, uint32_t value) { std::memcpy(&file[at], &value, 4); };
  auto put16 = [&](size_t at, uint16_t value) { std::memcpy(&file[at], &value, 2); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  put16(26, 1);
  put16(28, 24);
  put32(34, imageSize);
  for (int y = 0; y < height; ++y) {
    // With height 2 and stride 8, the top row y = 0 lands at offset 62 and y = 1 at 54.
    uint8_t* row = &file[54 + static_cast<size_t>(stride) * (height - 1 - y)];  // bottom-up
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
      row[x * 3 + 0] = pixel & 0xFF;
      row[x * 3 + 1] = (pixel >> 8) & 0xFF;
      row[x * 3 + 2] = (pixel >> 16) & 0xFF;
    }
  }
  return file;
}

void pumpMessages(int milliseconds) {
  // Unsigned subtraction keeps the elapsed time right when the tick count wraps. With 0
  // milliseconds the queue is still drained once, without sleeping.
  const DWORD start = GetTickCount();
  do {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (milliseconds > 0) Sleep(5);
  } while (static_cast<int>(GetTickCount() - start) < milliseconds);
}

std::vector<RECT> regionRectangles(HRGN region) {
  std::vector<RECT> rectangles;
  // The first call only asks for the buffer size; 0 means failure and gives an empty list.
  const DWORD size = GetRegionData(region, 0, nullptr);
  if (size == 0) return rectangles;
  std::vector<uint8_t> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  if (GetRegionData(region, size, data) == 0) return rectangles;
  const auto* first = reinterpret_cast<const RECT*>(data->Buffer);
  rectangles.assign(first, first + data->rdh.nCount);
  return rectangles;
}

std::u16string RecordingHost::handleFlashCall(std::u16string_view request) {
  requests.emplace_back(request);
  return answer;
}

// The returned pointer refers to `library` itself and is valid only until that vector changes.
// When it is empty, the outputs stay untouched.
bool RecordingHost::scriptLibrary(const uint8_t** bytes, size_t* size) {
  if (library.empty()) return false;
  *bytes = library.data();
  *size = library.size();
  return true;
}

std::vector<std::u16string> callVariableWrites(forms::Form& form) {
  std::vector<std::u16string> calls;
  for (const auto& [name, value] : placeholderOf(form).record().variableWrites)
    if (name == u"nlx.__callFunction") calls.push_back(value);
  return calls;
}

}  // namespace nlx::test

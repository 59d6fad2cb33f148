#include "sim/firmware/artwork.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "sim/firmware/canvas.h"
#include "sim/firmware/secrets.h"

namespace sim::firmware {
namespace {

constexpr int kColumns = 3;
constexpr int kRows = 4;
constexpr int kWidestGap = 14;

constexpr int kLowestTitle = 28;
constexpr int kHighestTitle = 62;
constexpr int kLogoMargin = 8;

constexpr std::string_view kCaptchaAlphabet = "ACDEFHJKLMNPRTUVWXY34679";  // none is easily taken for another
constexpr int kUsualCaptchaLength = 6;

const wchar_t* FaceOf(const WindowRequest& request) {
  constexpr const wchar_t* kFaces[] = {L"Liberation Sans", L"Liberation Serif", L"Liberation Mono"};
  return kFaces[request.font_type % std::size(kFaces)];
}

Picture Finish(Canvas& canvas, const WindowRequest& request, std::vector<DrawnButton> buttons = {}) {
  return {.kind = request.kind,
          .image_id = request.image_id,
          .session_handle = request.session_handle,
          .width = request.width,
          .height = request.height,
          .pixels = canvas.TakePixels(),
          .buttons = std::move(buttons),
          .text = {}};
}

void DrawLogo(Canvas& canvas, const Box& place, const Logo& logo) {
  const uint8_t* rgb = logo.rgb.data();
  for (int y = 0; y < logo.height; ++y) {
    for (int x = 0; x < logo.width; ++x, rgb += 3) {
      canvas.Blend(place.x + x, place.y + y, rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
    }
  }
}

void DrawPadlock(Canvas& canvas, const Box& place, Color ink, Color paper) {
  const int stroke = std::max(place.width / 8, 1);
  const Box shackle = place.Centred(place.width - 2 * stroke, place.height);
  canvas.Fill(shackle, ink, shackle.width);
  canvas.Fill(shackle.Inset(stroke), paper, shackle.width);

  const int body_height = place.height * 3 / 5;
  const Box body{place.x, place.y + place.height - body_height, place.width, body_height};
  canvas.Fill(body, ink, stroke + 1);
  canvas.Fill(body.Centred(2 * stroke, 3 * stroke), paper, stroke);
}

// The logo, or else a padlock, and the words beside it if there is room for them.
void DrawTitle(Canvas& canvas, const Box& strip, const WindowRequest& request,
               std::wstring_view usual_title) {
  if (strip.height <= 0) return;
  canvas.Fill(strip, request.colors.title);

  const int scale = std::min(strip.height, kHighestTitle);
  const bool has_logo = !request.logo.rgb.empty();
  const int emblem_width = has_logo ? request.logo.width : scale / 7 * 2;
  const int emblem_height = has_logo ? request.logo.height : scale * 7 / 20;

  const TextStyle style{L"Liberation Sans", scale / 3, InkOn(request.colors.title), true};
  const std::wstring_view title = request.title.empty() ? usual_title : request.title;
  const int wanted_width = Canvas::TextWidth(title, style) + style.size;
  const int text_width =
      scale >= kLowestTitle && emblem_width + wanted_width <= strip.width ? wanted_width : 0;

  // The words bring half an em of space on either side; only that towards the emblem counts for centring.
  const int shift =
      text_width > 0 ? std::min(style.size / 4, (strip.width - emblem_width - text_width) / 2) : 0;
  const Box line = strip.Centred(emblem_width + text_width, strip.height).Moved(shift, 0);
  const Box emblem = Box{line.x, line.y, emblem_width, line.height}.Centred(emblem_width, emblem_height);
  if (has_logo) {
    DrawLogo(canvas, emblem, request.logo);
  } else {
    DrawPadlock(canvas, emblem.Moved(0, -1), style.color, request.colors.title);
  }
  canvas.Text({line.x + emblem_width, line.y, text_width, line.height}, title, style);
}

// The title takes about half of the height that the content leaves, and never less than its logo.
int TitleHeight(int spare_height, const Logo& logo) {
  const int share = std::min(spare_height / 2, kHighestTitle);
  const int height = share >= kLowestTitle ? share : 0;
  if (logo.rgb.empty()) return height;
  return std::max(height, logo.height + std::clamp((spare_height - logo.height) / 2, 0, 2 * kLogoMargin));
}

// Draws the frame and the title, and gives the space below for content of that height.
Box DrawWindow(Canvas& canvas, const WindowRequest& request, int content_height, std::wstring_view title) {
  const Box inside = canvas.Bounds().Inset(request.frame_border);
  canvas.Fill(inside, request.colors.background);

  const int title_height = TitleHeight(inside.height - content_height, request.logo);
  DrawTitle(canvas, {inside.x, inside.y, inside.width, title_height}, request, title);
  return {inside.x, inside.y + title_height, inside.width, inside.height - title_height};
}

int CornerRadius(const Box& face) {
  return std::min(face.width, face.height) / 6;
}

void DrawButton(Canvas& canvas, const Box& face, const WindowRequest& request, Color color,
                std::wstring_view label) {
  const int radius = CornerRadius(face);
  if (request.button_border > 0) {
    canvas.Fill(face.Inset(-request.button_border), request.colors.button_border,
                radius + request.button_border);
  }
  canvas.Fill(face, color, radius);

  const int size = std::min(face.height / 2, face.width * 2 / (2 + static_cast<int>(label.size())));
  canvas.Text(face, label, {FaceOf(request), size, request.colors.font});
}

void DrawShadow(Canvas& canvas, const Box& face, int border) {
  constexpr int kLayers = 3;
  constexpr double kOpacity = 0.035;
  for (int spread = 0; spread < kLayers; ++spread) {
    const int margin = border + spread;
    canvas.Fill(face.Inset(-margin).Moved(0, 2), kBlack, CornerRadius(face) + margin, kOpacity);
  }
}

// The faces of a pad's buttons, evenly spaced in the middle of `space`.
PerButton<Box> LayOutPad(const Box& space, const WindowRequest& request) {
  const int width = request.button_width + 2 * request.button_border;
  const int height = request.button_height + 2 * request.button_border;
  const int room_across = (space.width - kColumns * width) / (kColumns + 1);
  const int room_down = (space.height - kRows * height) / (kRows + 1);
  const int gap = std::clamp(std::min(room_across, room_down), 0, kWidestGap);
  const Box grid = space.Centred(kColumns * (width + gap) - gap, kRows * (height + gap) - gap);

  PerButton<Box> faces;
  for (int i = 0; i < std::ssize(faces); ++i) {
    const int row = i / kColumns;
    const int column = row == kRows - 1 ? kColumns / 2 : i % kColumns;
    const Box cell{grid.x + column * (width + gap), grid.y + row * (height + gap), width, height};
    faces[i] = cell.Inset(request.button_border);
  }
  return faces;
}

void DrawWave(Canvas& canvas, const Box& space, Color color) {
  const double middle = space.y + space.height * RandomBetween(35, 65) / 100.0;
  const double amplitude = space.height * RandomBetween(8, 20) / 100.0;
  const double phase = RandomBetween(0, 628) / 100.0;
  const double period = RandomBetween(14, 30);
  for (int x = space.x; x < space.x + space.width; ++x) {
    const double y = middle + amplitude * std::sin(phase + x / period);
    const int row = static_cast<int>(y);
    canvas.Blend(x, row, color, 1 - (y - row));
    canvas.Blend(x, row + 1, color, y - row);
  }
}

}  // namespace

Picture DrawPad(const WindowRequest& request, const PerButton<char>& digits) {
  Canvas canvas(request.width, request.height, request.colors.frame_border);
  const int content_height = kRows * (request.button_height + 2 * request.button_border);
  const wchar_t* title = request.kind == PictureKind::Custom ? L"Make your choice" : L"Enter your PIN";
  const PerButton<Box> faces = LayOutPad(DrawWindow(canvas, request, content_height, title), request);

  for (const Box& face : faces) DrawShadow(canvas, face, request.button_border);
  std::vector<DrawnButton> buttons;
  for (size_t i = 0; i < kButtonCount; ++i) {
    DrawButton(canvas, faces[i], request, request.ButtonColor(i), std::wstring(1, digits[i]));
    buttons.push_back({faces[i].Rect(), digits[i]});
  }
  return Finish(canvas, request, buttons);
}

Picture DrawOkButton(const WindowRequest& request) {
  Canvas canvas(request.width, request.height, request.colors.frame_border);
  const Box space =
      DrawWindow(canvas, request, request.button_height + 2 * request.button_border, L"Confirm");
  const Box face = space.Centred(request.button_width, request.button_height);
  DrawShadow(canvas, face, request.button_border);
  DrawButton(canvas, face, request, request.colors.button, L"OK");
  return Finish(canvas, request, {{face.Rect()}});
}

Picture DrawCaptcha(const WindowRequest& request) {
  Canvas canvas(request.width, request.height, request.colors.frame_border);
  const Box space = DrawWindow(canvas, request, request.height / 4, L"Type what you see");
  const int length = request.text_length != 0 ? request.text_length : kUsualCaptchaLength;
  const int step = space.width / (length + 1);
  const int size = std::min(space.height * 3 / 5, step * 5 / 4);

  std::string text;
  for (int i = 0; i < length; ++i) {
    text += kCaptchaAlphabet[RandomBetween(0, kCaptchaAlphabet.size() - 1)];
    const int rise = RandomBetween(0, std::max(size / 4, 0)) - size / 8;
    const Box cell{space.x + i * step, space.y + rise, 2 * step, space.height};
    canvas.Text(cell, std::wstring(1, text.back()),
                {FaceOf(request), size, request.colors.font, true, RandomBetween(-18, 18)});
  }
  DrawWave(canvas, space, request.colors.font);
  DrawWave(canvas, space, request.colors.button_border);

  Picture picture = Finish(canvas, request);
  picture.text = text;
  return picture;
}

// The picture is no larger than the button, so the border lies within it.
Picture DrawSingleButton(const WindowRequest& request, size_t index, char digit) {
  Canvas canvas(request.width, request.height, request.colors.background);
  DrawButton(canvas, canvas.Bounds().Inset(request.button_border), request, request.ButtonColor(index),
             std::wstring(1, digit));
  const POINT position = request.button_positions[index];
  return Finish(canvas, request, {{canvas.Bounds().Moved(position.x, position.y).Rect(), digit}});
}

Picture DrawStrip(const WindowRequest& request) {
  Canvas canvas(request.width, request.height, request.colors.title);
  DrawTitle(canvas, canvas.Bounds(), request, L"Enter your PIN");
  return Finish(canvas, request);
}

Picture DrawFrame(int width, int height, const std::vector<RECT>& elements) {
  WindowRequest request;
  request.kind = PictureKind::Frame;
  request.width = width;
  request.height = height;
  request.colors.font = kBlack;

  Canvas canvas(width, height, kBlack);
  const Color blue = RandomBetween(0x40, 0xFF);  // tells one frame from the next
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) canvas.Blend(x, y, (x & 0xFF) << 16 | (y & 0xFF) << 8 | blue);
  }

  std::vector<DrawnButton> buttons;
  for (const RECT& element : elements) {
    const Box face{element.left, element.top, element.right - element.left, element.bottom - element.top};
    DrawButton(canvas, face, request, kWhite, std::to_wstring(buttons.size()));
    buttons.push_back({element});
  }
  return Finish(canvas, request, buttons);
}

}  // namespace sim::firmware

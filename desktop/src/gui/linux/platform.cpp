/*
 * Turns termination signals into calls from the GLib main loop, decodes the embedded icons, places
 * WebKit's cookie store in the data folder and passes on tray clicks. A signal that arrives before
 * the loop runs stays pending until it does, so the quit function never runs in signal context.
 */
#include "gui/platform.h"

#include <glib-unix.h>
#include <webkit2/webkit2.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>
#include <wx/webview.h>

#include <csignal>

namespace vendalune {

// NOLINTBEGIN(readability-identifier-naming): the build names them after their files.
namespace embedded {
extern const unsigned char icons_32x32_png[], icons_128x128_png[], icons_128x128_2x_png[];
extern const unsigned icons_32x32_png_size, icons_128x128_png_size, icons_128x128_2x_png_size;
}  // namespace embedded
// NOLINTEND(readability-identifier-naming)

void on_quit_request(wxApp& /*app*/, std::function<void()> quit) {
  // Static because GLib takes a plain function pointer, so the lambda below can capture nothing.
  // The first call's function is the one kept.
  static const std::function<void()> handler = std::move(quit);
  const auto on_signal = [](gpointer) -> gboolean {
    handler();
    // Keeps the source installed, so a later signal is handled too.
    return G_SOURCE_CONTINUE;
  };
  for (const int signal : {SIGINT, SIGTERM}) g_unix_signal_add(signal, on_signal, nullptr);
}

wxIconBundle default_window_icon() {
  // The window and the tray both ask for the icon, but the handler list needs one PNG handler,
  // which it then owns.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxIconBundle icons;
  const auto add = [&](const unsigned char* png, unsigned size) {
    wxMemoryInputStream stream(png, size);
    icons.AddIcon(stream, wxBITMAP_TYPE_PNG);
  };
  using namespace embedded;
  add(icons_32x32_png, icons_32x32_png_size);
  add(icons_128x128_png, icons_128x128_png_size);
  add(icons_128x128_2x_png, icons_128x128_2x_png_size);
  return icons;
}

wxString prepare_web_view(const Path& data_dir) {
  // WebKit keeps local storage by itself, but cookies only when told where.
  webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(webkit_web_context_get_default()),
                                               (data_dir / "app-window-cookies").c_str(),
                                               WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  return wxWebViewBackendWebKit;
}

void connect_tray_icon(wxTaskBarIcon& icon, std::function<void()> on_click) {
  // GTK reports a click as this event alone.
  icon.Bind(wxEVT_TASKBAR_LEFT_DOWN, [on_click = std::move(on_click)](wxTaskBarIconEvent&) { on_click(); });
}

}  // namespace vendalune

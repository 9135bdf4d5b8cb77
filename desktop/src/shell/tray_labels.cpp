/*
 * Keeps the tray's texts as a table built at compile time and picks one row of it by the first
 * preferred language. A row's position is the numeric value of `Lang`, so a change to the order of
 * one needs the same change in the other. Each row holds a full set of labels worded for Windows
 * and two replacements, which are laid over a copy of that set on other desktops. The labels are
 * views of string literals, so they stay valid for the whole run and nobody has to own them.
 */
#include "shell/tray_labels.h"

#include "i18n/languages.h"

namespace vendalune {
namespace {

// One row of the table. Rows are filled by position: the eight strings in the inner braces follow
// the declaration order of `TrayLabels`, and the two after them follow the order here. All are
// string views, so a swapped pair still compiles and shows the wrong text, and a string left out
// at the end becomes an empty label.
struct Translation {
  /// In the words of Windows.
  TrayLabels labels;
  // Takes the place of `autostart_label` off Windows: in English, "Start at login" instead of
  // "Start with Windows".
  std::string_view other_autostart_label;
  // Takes the place of `tray_hint` off Windows, because the "(^)" and the bottom right corner
  // describe the Windows taskbar.
  std::string_view other_tray_hint;
};

// In the order of `Lang`. The formatter would cut the sentences in the middle of a word.
// clang-format off
constexpr std::array<Translation, LANGUAGES.size()> TRANSLATIONS{{
    {{"열기", "휴대폰 연결", "종료", "휴대폰 연결 불가(포트 사용 중)",
      "{version}(으)로 업데이트", "업데이트 확인", "PC 켤 때 자동 시작",
      "창을 닫아도 화면 오른쪽 아래 알림 영역(^)에서 계속 실행 중입니다. 휴대폰 연결도 그대로 됩니다."},
     "로그인할 때 자동 시작",
     "창을 닫아도 패널의 알림 영역에서 계속 실행 중입니다. 휴대폰 연결도 그대로 됩니다."},
    {{"Open", "Connect phones", "Quit", "Phones cannot connect (port in use)",
      "Update to {version}", "Check for updates", "Start with Windows",
      "Closing the window keeps the program running in the notification area (^) at the bottom right. Phones stay connected."},
     "Start at login",
     "Closing the window keeps the program running in the panel's notification area. Phones stay connected."},
    {{"Ouvrir", "Connecter des téléphones", "Quitter", "Connexion des téléphones impossible (port occupé)",
      "Mettre à jour vers {version}", "Rechercher les mises à jour", "Lancer au démarrage de Windows",
      "La fenêtre est fermée mais le programme continue dans la zone de notification (^) en bas à droite. Les téléphones restent connectés."},
     "Lancer à l'ouverture de session",
     "La fenêtre est fermée mais le programme continue dans la zone de notification du panneau. Les téléphones restent connectés."},
    {{"Öffnen", "Smartphones verbinden", "Beenden", "Smartphones können sich nicht verbinden (Port belegt)",
      "Auf {version} aktualisieren", "Nach Updates suchen", "Mit Windows starten",
      "Das Fenster ist geschlossen, das Programm läuft im Infobereich (^) unten rechts weiter. Smartphones bleiben verbunden."},
     "Bei der Anmeldung starten",
     "Das Fenster ist geschlossen, das Programm läuft im Infobereich der Leiste weiter. Smartphones bleiben verbunden."},
    {{"打开", "连接手机", "退出", "手机无法连接（端口被占用）",
      "更新到 {version}", "检查更新", "开机时自动启动",
      "关闭窗口后，程序仍在右下角通知区域（^）运行，手机连接不受影响。"},
     "登录时自动启动",
     "关闭窗口后，程序仍在面板的通知区域运行，手机连接不受影响。"},
    {{"開啟", "連接手機", "結束", "手機無法連線（連接埠被占用）",
      "更新至 {version}", "檢查更新", "開機時自動啟動",
      "關閉視窗後，程式仍在右下角通知區域（^）執行，手機連線不受影響。"},
     "登入時自動啟動",
     "關閉視窗後，程式仍在面板的通知區域執行，手機連線不受影響。"},
    {{"開く", "スマートフォンを接続", "終了", "スマートフォンを接続できません（ポート使用中）",
      "{version} に更新", "アップデートを確認", "Windows 起動時に開始",
      "ウィンドウを閉じても、右下の通知領域（^）で動き続けます。スマートフォンの接続もそのままです。"},
     "ログイン時に開始",
     "ウィンドウを閉じても、パネルの通知領域で動き続けます。スマートフォンの接続もそのままです。"},
    {{"Abrir", "Conectar teléfonos", "Salir", "Los teléfonos no pueden conectarse (puerto ocupado)",
      "Actualizar a {version}", "Buscar actualizaciones", "Iniciar con Windows",
      "Al cerrar la ventana, el programa sigue en el área de notificación (^) abajo a la derecha. Los teléfonos siguen conectados."},
     "Abrir al iniciar sesión",
     "Al cerrar la ventana, el programa sigue en el área de notificación del panel. Los teléfonos siguen conectados."},
    {{"เปิด", "เชื่อมต่อโทรศัพท์", "ออก", "โทรศัพท์เชื่อมต่อไม่ได้ (พอร์ตถูกใช้งานอยู่)",
      "อัปเดตเป็น {version}", "ตรวจหาอัปเดต", "เริ่มพร้อม Windows",
      "ปิดหน้าต่างแล้ว โปรแกรมยังทำงานอยู่ในพื้นที่แจ้งเตือน (^) มุมขวาล่าง โทรศัพท์ยังเชื่อมต่อได้ตามเดิม"},
     "เริ่มเมื่อเข้าสู่ระบบ",
     "ปิดหน้าต่างแล้ว โปรแกรมยังทำงานอยู่ในพื้นที่แจ้งเตือนบนแผง โทรศัพท์ยังเชื่อมต่อได้ตามเดิม"},
    {{"Mở", "Kết nối điện thoại", "Thoát", "Điện thoại không kết nối được (cổng đang bận)",
      "Cập nhật lên {version}", "Kiểm tra cập nhật", "Khởi động cùng Windows",
      "Đóng cửa sổ nhưng chương trình vẫn chạy ở vùng thông báo (^) góc dưới bên phải. Điện thoại vẫn kết nối."},
     "Khởi động khi đăng nhập",
     "Đóng cửa sổ nhưng chương trình vẫn chạy ở vùng thông báo trên thanh tác vụ. Điện thoại vẫn kết nối."},
    {{"खोलें", "फ़ोन जोड़ें", "बंद करें", "फ़ोन नहीं जुड़ सकते (पोर्ट उपयोग में है)",
      "{version} पर अपडेट करें", "अपडेट जाँचें", "Windows के साथ शुरू करें",
      "विंडो बंद करने पर भी प्रोग्राम नीचे दाईं ओर सूचना क्षेत्र (^) में चलता रहता है। फ़ोन जुड़े रहते हैं।"},
     "लॉगिन पर शुरू करें",
     "विंडो बंद करने पर भी प्रोग्राम पैनल के सूचना क्षेत्र में चलता रहता है। फ़ोन जुड़े रहते हैं।"},
    {{"Открыть", "Подключить телефоны", "Выход", "Телефоны не могут подключиться (порт занят)",
      "Обновить до {version}", "Проверять обновления", "Запускать вместе с Windows",
      "Окно закрыто, но программа продолжает работать в области уведомлений (^) справа внизу. Телефоны остаются подключены."},
     "Запускать при входе в систему",
     "Окно закрыто, но программа продолжает работать в области уведомлений на панели. Телефоны остаются подключены."},
    {{"Apri", "Collega telefoni", "Esci", "I telefoni non possono collegarsi (porta occupata)",
      "Aggiorna a {version}", "Cerca aggiornamenti", "Avvia con Windows",
      "Chiudendo la finestra il programma resta attivo nell'area di notifica (^) in basso a destra. I telefoni restano collegati."},
     "Avvia all'accesso",
     "Chiudendo la finestra il programma resta attivo nell'area di notifica del pannello. I telefoni restano collegati."},
}};
// clang-format on

}  // namespace

TrayLabels tray_labels(std::span<const std::string> preferred_languages, DesktopKind desktop) {
  // The empty list is tested first because `front()` on it is undefined. Later entries are not
  // tried: an unsupported tag followed by "fr" gives English, not French.
  const auto lang = preferred_languages.empty() ? std::nullopt : normalize_lang_tag(preferred_languages.front());
  // An empty list and a tag that was not recognised both arrive here without a value and get the
  // English row. `at` checks the index, so a value beyond the table throws instead of reading past
  // its end.
  const Translation& translation = TRANSLATIONS.at(static_cast<std::size_t>(lang.value_or(Lang::En)));
  // A copy, since the table is constant. The six labels not replaced below read the same on every
  // desktop.
  TrayLabels labels = translation.labels;
  if (desktop == DesktopKind::Other) {
    labels.autostart_label = translation.other_autostart_label;
    labels.tray_hint = translation.other_tray_hint;
  }
  return labels;
}

}  // namespace vendalune

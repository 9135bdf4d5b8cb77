#include "pages/audit_table.h"

namespace vendalune {
namespace {

std::string_view audit_action_label(std::string_view action) {
  if (action == "setup") return "audit_act_setup";
  if (action == "settings.update") return "audit_act_settings";
  if (action.starts_with("user.")) return "audit_act_user";
  if (action.starts_with("room.") || action.starts_with("room_type.")) return "audit_act_room";
  return "audit_act_other";
}

/// A text stands without quotes, unless that would leave nothing to see.
std::string format_change_value(const Json& value) {
  const std::string_view text = as_text(value).value_or("");
  return text.empty() ? write_json(value) : std::string(text);
}

/// What `pointer` names inside a stored detail, or null.
const Json& detail_part(const Json& detail, std::string_view pointer) {
  static const Json null;
  boost::json::error_code missing;
  const Json* part = detail.find_pointer(pointer, missing);
  return part ? *part : null;
}

/// Each key with its old and new value, or only the keys where the row holds no values; a key must be a text.
Html render_change_items(const Json& detail) {
  if (const JsonObject* changes = detail_part(detail, "/changes").if_object(); changes && !changes->empty()) {
    return html_each(*changes, [](const auto& change) {
      return html("<li><code>{}</code> {} → {}</li>", std::string_view(change.key()),
                  format_change_value(detail_part(change.value(), "/0")),
                  format_change_value(detail_part(change.value(), "/1")));
    });
  }
  const JsonArray* keys = detail_part(detail, "/keys").if_array();
  if (!keys) return {};
  return html_each(*keys, [](const Json& key) {
    const auto name = as_text(key);
    return name ? html("<li><code>{}</code></li>", *name) : Html();
  });
}

Html render_audit_row(Lang lang, const AuditRow& row) {
  const Html items = row.action == "settings.update" ? render_change_items(row.detail) : Html();
  return html(R"(<tr data-action="{}"><td><time datetime="{}">{}</time></td><td>{}</td><td>{}{}</td></tr>)", row.action,
              format_iso_utc(row.at), format_utc_time(row.at), row.user_name.value_or("—"),
              translate(lang, audit_action_label(row.action)),
              items.empty() ? Html() : html("<ul data-changes>{}</ul>", items));
}

}  // namespace

Html render_audit_table(Lang lang, const std::vector<AuditRow>& rows) {
  if (rows.empty()) return render_template(R"(<p class="muted" data-audit-empty>{{audit_empty}}</p>)", lang);
  return render_template(
      "<table data-audit><thead><tr><th>{{audit_when}}</th><th>{{audit_who}}</th><th>{{audit_what}}</th></tr></thead>"
      "<tbody>{{rows}}</tbody></table>",
      lang, {{"rows", html_each(rows, [&](const AuditRow& row) { return render_audit_row(lang, row); })}});
}

}  // namespace vendalune

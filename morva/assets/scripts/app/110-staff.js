// The staff page. Every change reloads it, so the list always shows what is stored.
{
  const showSaved = (id) => reloadTo(`/staff?saved=1#user-${id}`);

  function wireAddForm(form) {
    const { role } = form.elements;
    const showRoleHelp = () => {
      for (const help of form.querySelectorAll("[data-role-help]")) help.hidden = help.dataset.roleHelp !== role.value;
    };
    role.addEventListener("change", showRoleHelp);
    showRoleHelp();

    sendOnSubmit(form, { send: (fields) => api("POST", "/api/users", fields), done: ({ id }) => showSaved(id) });
  }

  function wireRow(row) {
    const url = `/api/users/${encodeURIComponent(row.dataset.userId)}`;
    const done = () => showSaved(row.dataset.userId);
    const setActive = (active) => ({ send: () => api("POST", `${url}/active`, { active }), done });

    sendOnChange(row.querySelector('select[name="role"]'), row, { send: (role) => api("PUT", url, { role }), done });

    const passwordForm = row.querySelector("form[data-reset-pw]");
    row.querySelector("[data-reset-open]").addEventListener("click", () => {
      passwordForm.hidden = !passwordForm.hidden;
      firstField(passwordForm)?.focus();
    });
    sendOnSubmit(passwordForm, { send: (fields) => api("POST", `${url}/password`, fields), done });

    const stop = row.querySelector("[data-user-stop]");
    if (stop) sendOnConfirm(stop, row, setActive(false));
    else sendOnClick(row.querySelector("[data-user-resume]"), row, setActive(true));
  }

  document.querySelectorAll("form[data-staff-add]").forEach(wireAddForm);
  // The reader's own row has no controls.
  document.querySelectorAll("li[data-user-id]:has(select)").forEach(wireRow);
}

// Forms that need no script of their own: <form data-api="URL" data-next="PAGE"> posts its fields and goes on.
// A refusal that names a field calls it by its label, as the form does.
for (const form of document.querySelectorAll("form[data-api]")) {
  sendOnSubmit(form, {
    send: (fields) => api("POST", form.dataset.api, fields),
    done: () => location.replace(form.dataset.next || "/"),
    failed: ({ body, status }) => {
      const line = findFormErr(form);
      line.textContent = msgFor(line, null, body, status, form, fieldNamed(form, body.field));
    },
  });
}

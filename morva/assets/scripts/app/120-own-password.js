// The account page's form for changing one's own password.
for (const form of document.querySelectorAll("form[data-account-pw]")) {
  const mismatch = { ok: false, status: 400, body: { error: "mismatch", field: "password2" } };

  sendOnSubmit(form, {
    send: ({ current, password, password2 }) =>
      password === password2 ? api("POST", "/api/me/password", { current, password }) : mismatch,
    done: () => {
      form.reset();
      for (const name of ["current", "password", "password2"]) form.elements[name].type = "password";
      setSubmitting(form, false);
      const line = findFormErr(form);
      setMessage(line, getAttrFirst(dataMSources(line), ["data-m-changed"]), { ok: true });
    },
  });
}

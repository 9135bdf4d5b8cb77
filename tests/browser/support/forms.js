// Using a form as a person would.

/** Sets the fields named in `values`: a text for inputs, the value for a select or radio, a boolean for a checkbox. */
export async function fill(form, values) {
  for (const [name, value] of Object.entries(values)) {
    const field = form.locator(`[name="${name}"]`);
    const type = await field.first().evaluate((control) => control.type);
    if (type === "checkbox") await field.setChecked(value);
    else if (type === "radio") await form.locator(`[name="${name}"][value="${value}"]`).check();
    else if (type === "select-one") await field.selectOption(String(value));
    else await field.fill(String(value));
  }
}

/** Fills a form and presses its submit button. */
export async function submit(form, values = {}) {
  await fill(form, values);
  await form.locator('[type="submit"]').click();
}

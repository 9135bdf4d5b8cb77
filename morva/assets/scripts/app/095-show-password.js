// <input type="checkbox" data-show-pw> shows passwords in clear while it is ticked: every password of its form, or
// the field whose name or id is the attribute's value.
{
  function targetsOf(checkbox) {
    const name = checkbox.dataset.showPw.trim();
    if (!name) return [...(checkbox.form?.querySelectorAll('input[type="password"]') ?? [])];
    const named = [...(checkbox.form ?? document).querySelectorAll(`input[name="${CSS.escape(name)}"]`)];
    return named.length > 0 ? named : [document.getElementById(name)].filter(Boolean);
  }

  for (const checkbox of document.querySelectorAll('input[type="checkbox"][data-show-pw]')) {
    const [label] = checkbox.labels;
    if (label && !label.classList.contains("chk")) label.classList.add("show-pw");

    const targets = targetsOf(checkbox);
    const sync = () => {
      for (const target of targets) target.type = checkbox.checked ? "text" : "password";
    };
    checkbox.addEventListener("change", sync);
    sync(); // The browser may have restored the tick.
  }
}

// The rooms and staff pages need more room than a form does.
if (document.querySelector("form[data-rt-add], section[data-type-id], form[data-staff-add], li[data-user-id]")) {
  document.querySelector("main.box").classList.add("wide");
}

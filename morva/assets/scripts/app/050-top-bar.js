// The top bar's sign-out button and language menu. Both go on whatever the answer: the next page shows the truth.
for (const button of document.querySelectorAll("[data-logout]")) {
  button.addEventListener("click", async () => {
    await api("POST", "/api/logout");
    location.assign("/login");
  });
}

for (const select of document.querySelectorAll("select[data-lang-select]")) {
  select.addEventListener("change", async () => {
    await api("POST", "/api/lang", { lang: select.value });
    location.reload();
  });
}

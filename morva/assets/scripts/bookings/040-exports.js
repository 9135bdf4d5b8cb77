// All that the page scripts get from this one.

/** Resolves to {ok, status, data} and never rejects: a network failure is status 0 with the error "network". */
async function request(method, url, body) {
  const { ok, status, body: data } = await api(method, url, body);
  return { ok, status, data: status === 0 ? { error: "network" } : data };
}

window.VDB = {
  ...settings,
  api: request,
  ...{ t, has, fmt },
  ...{ date, today, addDays, diffDays, isDate, weekday, month, isWeekend },
  ...{ showError, clearError, markInvalid },
};

// Plain functions, like those of app.js.
Object.assign(window, { unitName, localTime, liveBoard });

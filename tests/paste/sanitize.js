// sanitize-html with its default allow-list, as a site that cleans what is
// pasted into it would run it: HTML on standard input, the cleaned HTML out.
const sanitizeHtml = require("sanitize-html");

let input = "";
process.stdin.setEncoding("utf8");
process.stdin.on("data", (chunk) => { input += chunk; });
process.stdin.on("end", () => { process.stdout.write(sanitizeHtml(input)); });

import { fetchText, type HttpRequest } from '../platform/http';

// A failed reply of the community web service: the status and the body (parsed JSON when it parses, else text).
export class HttpError extends Error {
  constructor(
    message: string,
    readonly status: number,
    readonly data: unknown,
  ) {
    super(message);
    this.name = 'HttpError';
  }
}

export function isHttpError(error: unknown): error is HttpError {
  return error instanceof HttpError;
}

const isSuccess = (status: number) => status >= 200 && status <= 299;

// What an unsuccessful reply carries: JSON when the body parses, else the body as it came.
function replyData(body: string): unknown {
  try {
    return JSON.parse(body);
  } catch {
    return body;
  }
}

// A successful reply read as JSON; an empty body counts as an empty object.
function successJson(body: string, url: string): unknown {
  if (body === '') return {};
  try {
    return JSON.parse(body);
  } catch {
    throw new Error(`Invalid JSON in the reply from ${url}`);
  }
}

type HeaderMap = Record<string, string>;

// Unsuccessful GETs name the address; the other helpers leave that to the caller, which has the status and data.
async function send(
  request: HttpRequest,
  failureMessage: (status: number) => string,
): Promise<string> {
  const response = await fetchText(request);
  if (!isSuccess(response.status)) {
    throw new HttpError(failureMessage(response.status), response.status, replyData(response.body));
  }
  return response.body;
}

const fetchFailed = (url: string) => (status: number) => `HTTP ${status}: Failed to fetch ${url}`;
const plainFailure = (status: number) => `HTTP ${status}`;

function post(url: string, body: unknown, extraHeaders: HeaderMap = {}) {
  const headers = { 'Content-Type': 'application/json', ...extraHeaders };
  return send({ method: 'POST', url, headers, body: JSON.stringify(body) }, plainFailure);
}

// JSON replies come back unknown: each resource's reader checks them against its record.
export async function getJson(url: string): Promise<unknown> {
  return successJson(await send({ method: 'GET', url }, fetchFailed(url)), url);
}

export function getText(url: string): Promise<string> {
  return send({ method: 'GET', url }, fetchFailed(url));
}

export async function postJson(url: string, body: unknown, extraHeaders?: HeaderMap): Promise<unknown> {
  return successJson(await post(url, body, extraHeaders), url);
}

export function postJsonText(url: string, body: unknown, extraHeaders?: HeaderMap): Promise<string> {
  return post(url, body, extraHeaders);
}

export async function getJsonAuth(url: string, token: string): Promise<unknown> {
  const body = await send({ method: 'GET', url, headers: { Authorization: `Bearer ${token}` } }, plainFailure);
  return successJson(body, url);
}

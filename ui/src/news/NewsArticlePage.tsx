import { useMemo, type CSSProperties } from 'react';
import { useParams } from 'react-router';
import { logo } from '../assets/pictures';
import type { NewsItem } from './newsQueries';
import { NewsBadge } from './Badge';
import { bannerOf } from './banners';
import { markdownToHtml } from './markdown';
import { errorTextForm, useNewsArticle, useNewsAuthor } from './newsQueries';
import { NewsTime } from './NewsTime';
import { ReturnButton } from './ReturnButton';
import { SanitizedHtml } from './SanitizedHtml';
import './news.css';

function Article({ article }: { article: NewsItem }) {
  const author = useNewsAuthor(article.author).data;
  const { picture, tint } = bannerOf(article.id);
  const body = useMemo(() => markdownToHtml(article.content), [article.content]);
  const style = { '--news-tint': tint.join(' ') } as CSSProperties;
  return (
    <article className="news-article page-background" style={style}>
      <div className="news-article__banner" style={{ backgroundImage: `url(${picture})` }} />
      <header className="news-page__header">
        <ReturnButton />
        <NewsBadge kind="update" />
        <h1 className="news-page__title">{article.title}</h1>
      </header>
      <div className="news-article__info">
        <div className="news-author">
          <img className="news-author__avatar" src={logo} alt="" />
          <div>
            <div className="news-author__name">{author?.displayName}</div>
            <div className="news-author__role" />
          </div>
        </div>
        <NewsTime createdAt={article.createdAt} size={14} />
      </div>
      <SanitizedHtml className="news-article__body" dirtyHTML={body} />
    </article>
  );
}

export function NewsArticlePage() {
  const article = useNewsArticle(useParams().id ?? '');
  if (article.isError) return <p className="news-status">An error has occurred: {errorTextForm(article.error)}</p>;
  if (!article.data) return <p className="news-status">Loading...</p>;
  return <Article article={article.data} />;
}
